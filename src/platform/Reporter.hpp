#pragma once
// Every text the run shows and every problem it reports leaves through the reporter of its
// thread, as one Report: the console (standard output, standard error, the message box and the
// waits for Enter), a run's recorder of problems, a level's journal (which a worker records for
// the main thread to replay in order), a test's capture. A thread without a reporter of its own
// uses the console; a worker thread starts with the reporter of the thread that made it.
#include <cstdint>
#include <string_view>

namespace zorv {

class OutputFile;
struct Problem;

struct Report {
  enum class Kind : uint8_t {
    Text,     // standard output
    Wait,     // a wait for Enter, when a person can answer
    Note,     // standard error: what the run says beyond its specified output
    Problem,  // a problem of the run (problem); shown on standard output when text is given,
              // and then also written to errorLog and counted
    Fatal,    // the fatal message (text) and its where-lines: banner, message box; the caller
              // then raises ConversionAbort
    Trace,    // how the run went about its work, for whoever watches it; the console shows none
  };
  explicit Report(Kind k, std::string_view t = {}) : kind(k), text(t) {}

  Kind kind;
  std::string_view text;
  std::string_view where;            // Fatal
  const Problem* problem = nullptr;  // Problem
  OutputFile* errorLog = nullptr;    // Problem, with text
  bool waitsAllowed = true;          // Wait, Fatal: false under --no-pause
};

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void deliver(const Report& report) = 0;
};

// This thread's reporter: the one set last, else the console.
Reporter& reporter();
Reporter* ownReporter();  // null while the thread uses the console
void setReporter(Reporter* reporter);

// Sets this thread's reporter while it lives; the one before comes back after it.
class ReporterScope {
 public:
  explicit ReporterScope(Reporter* now) : before_(ownReporter()) { setReporter(now); }
  ~ReporterScope() { setReporter(before_); }
  ReporterScope(const ReporterScope&) = delete;
  ReporterScope& operator=(const ReporterScope&) = delete;

 private:
  Reporter* before_;
};

}  // namespace zorv
