#include "driver/Watch.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/Console.hpp"

namespace zorv {

namespace {

namespace fs = std::filesystem;

struct Seen {
  bool exists = false;
  uintmax_t size = 0;
  fs::file_time_type changed{};
  bool operator==(const Seen& o) const { return exists == o.exists && size == o.size && changed == o.changed; }
  bool operator!=(const Seen& o) const { return !(*this == o); }
};

std::vector<Seen> look(const std::vector<std::string>& paths) {
  std::vector<Seen> seen(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::error_code ec;
    const fs::path path = fs::u8path(paths[i]);
    seen[i].size = fs::file_size(path, ec);
    if (ec) continue;
    seen[i].changed = fs::last_write_time(path, ec);
    seen[i].exists = !ec;
  }
  return seen;
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm at{};
#ifdef _WIN32
  localtime_s(&at, &now);
#else
  localtime_r(&now, &at);
#endif
  return at;
}

void printLine(const WatchedRun& run) {
  consoleNote(watchLine(run, localNow()));
  std::fflush(stderr);
}

}  // namespace

std::string watchLine(const WatchedRun& run, const std::tm& at) {
  std::string line = format("converted at %02d:%02d:%02d: ", at.tm_hour, at.tm_min, at.tm_sec);
  if (!run.fatal.empty()) line += "ended by a fatal error: " + run.fatal + "; ";
  line += format("%d %s (Level files: %d)\n", run.problems, run.problems == 1 ? "problem" : "problems", run.levelFiles);
  return line;
}

void watchInputs(const std::vector<std::string>& paths, const std::function<WatchedRun()>& convert) {
  using namespace std::chrono_literals;
  // Seen before each conversion: a change made while it runs is converted after it.
  std::vector<Seen> converted = look(paths);
  printLine(convert());
  auto wait = [] {
    std::this_thread::sleep_for(500ms);
    return true;
  };
  for (;;) {
    wait();
    std::vector<Seen> now = look(paths);
    if (now == converted) continue;
    // An editor or an exporter writes in several steps: the file is converted once it held
    // still for one look.
    for (std::vector<Seen> again; wait() && (again = look(paths)) != now;) now = std::move(again);
    converted = now;
    printLine(convert());
  }
}

}  // namespace zorv
