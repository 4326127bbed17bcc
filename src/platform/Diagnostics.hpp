#pragma once
// Every problem a run reports, in the order the console shows it: for the diagnostics file
// (one "<path>:<line>: <severity>: <message>" line each, as editors read them) and the summary
// on standard error. A problem reaches the run's Diagnostics through the thread's reporter.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Reporter.hpp"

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

// Records a problem of the calling thread, through its reporter, without showing it.
void reportProblem(const Problem& problem);

// A run's reporter: records every problem in the run's diagnostics and counts the ones shown
// (the run's problems for --strict), then passes every report on to the reporter the run
// started under; a wait only when the run allows waits.
class RunReporter final : public Reporter {
 public:
  RunReporter(Diagnostics& diagnostics, bool waitsAllowed)
      : diagnostics_(diagnostics), waitsAllowed_(waitsAllowed), outer_(reporter()) {}
  void deliver(const Report& report) override;
  long shownProblems() const;

 private:
  Diagnostics& diagnostics_;
  const bool waitsAllowed_;
  Reporter& outer_;
  mutable std::mutex mutex_;  // lexers on other threads may report too
  long shown_ = 0;
};

}  // namespace zorv
