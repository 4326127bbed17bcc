#pragma once
#include <string>
#include <vector>

namespace zorv {

// What a run may be told beyond its arguments; the defaults are a user's run.
struct RunOptions {
  unsigned workers = 0;  // threads at once; 0: one per processor this process may use
  bool earlyLevels = true;  // with several workers, levels converted while the design is read
};

// The whole run: arguments without the program name (options included). Returns the process
// exit status: 0 after a completed run, 1 after any fatal error, 2 with --strict after a
// completed run that reported problems.
int runConverter(const std::vector<std::string>& args, const RunOptions& options = {});

// "Out of memory" as a fatal error ends a run; the exit status that follows.
int reportOutOfMemory();

}  // namespace zorv
