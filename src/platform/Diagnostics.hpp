#pragma once
// Every problem a run reports, in the order the console shows it: for the diagnostics file
// (one "<path>:<line>: <severity>: <message>" line each, as editors read them) and the summary
// on standard error. Like console texts, the problems of a thread that has a console sink go
// through the sink, which passes them on in the console's order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

enum class ProblemKind : uint8_t {
  MissingData,     // a lookup of a name that is not there
  DataValue,       // any other report of the design's data
  ArtMapping,      // a name the art map cannot map
  ArtMapFile,      // a line of the art map file that cannot be read
  ReadingStopped,  // the design's text ends or breaks before its last brace
  UnusedMember,    // a member no conversion looked up (only when asked for)
  Fatal,           // what ended the run
};
inline constexpr int kProblemKinds = 7;

struct Problem {
  ProblemKind kind = ProblemKind::DataValue;
  int32_t line = 0;
  std::string message;  // one line
  bool inArtMap = false;  // a line of the art map file, not of the design
};

class Diagnostics {
 public:
  // The first fatal error is what ended the run: a later one ("JReader error") adds nothing.
  void add(Problem problem);
  const std::vector<Problem>& problems() const { return problems_; }
  int count(ProblemKind kind) const { return counts_[static_cast<int>(kind)]; }

  // The file's lines; the art map's problems name artMapPath.
  std::string fileText(std::string_view designPath, std::string_view artMapPath) const;
  // Counts by kind, then the caller's line on how far the design was read, then the most
  // frequent message when one repeats more than ten times.
  std::string summary(std::string_view readingLine) const;

 private:
  std::vector<Problem> problems_;
  int counts_[kProblemKinds] = {};
};

// Records a problem of the calling thread: through its console sink when it has one, else in
// the run's recorder (none installed: nowhere).
void reportProblem(Problem problem);
// The run's recorder, set by the driver on the main thread for the run; null removes it.
void setRunDiagnostics(Diagnostics* diagnostics);
Diagnostics* runDiagnostics();

}  // namespace zorv
