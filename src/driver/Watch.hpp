#pragma once
// --watch: after a run, the inputs are watched and the design converted again whenever one of
// them changed and then stayed still, until the process is interrupted. Polling size and time
// of change twice a second needs nothing of the system beyond the file system, everywhere.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace zorv {

// What the watch says of one conversion.
struct WatchedRun {
  int status = 0;
  int problems = 0;  // reported, the fatal one not counted
  int levelFiles = 0;
  std::string fatal;  // what ended the run, empty when it completed
};

// "converted at HH:MM:SS: N problems (Level files: 12)", or the fatal error that ended it.
std::string watchLine(const WatchedRun& run, const std::tm& at);

// Converts and prints the run's line, then converts again after every change of one of the paths
// and prints its line; never returns (the process is interrupted).
[[noreturn]] void watchInputs(const std::vector<std::string>& paths, const std::function<WatchedRun()>& convert);

}  // namespace zorv
