#pragma once
// --watch: after a run, the inputs are watched and the design converted again whenever one of
// them changed and then stayed still, until the process is interrupted. Polling size and time
// of change twice a second needs nothing of the system beyond the file system, everywhere.
#include <cstdint>
#include <ctime>
#include <filesystem>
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

// The inputs as they were when it was made, before the first conversion: a change while that
// conversion runs converts again.
class InputWatch {
 public:
  explicit InputWatch(std::vector<std::string> paths);

  // Prints the line of the first run, then converts again after every change of one of the
  // paths and prints its line, until the process is interrupted.
  [[noreturn]] void run(const WatchedRun& first, const std::function<WatchedRun()>& convert);

 private:
  struct Seen {
    bool exists = false;
    uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    bool operator==(const Seen& o) const { return exists == o.exists && size == o.size && changed == o.changed; }
    bool operator!=(const Seen& o) const { return !(*this == o); }
  };
  std::vector<Seen> look() const;

  std::vector<std::string> paths_;
  std::vector<Seen> converted_;  // as the last conversion began
};

}  // namespace zorv
