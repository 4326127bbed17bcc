/*
 * Reruns a conversion callback whenever the watched paths differ from the snapshot taken before
 * the last conversion. Construction takes the first snapshot, so the object has to exist before
 * the first conversion starts. The loop then compares fresh snapshots with it, waits for two equal
 * looks in a row, and prints one line per conversion to stderr.
 */
#include "driver/Watch.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/Console.hpp"

namespace zorv {

namespace fs = std::filesystem;

std::vector<InputWatch::Seen> InputWatch::look() const {
  std::vector<Seen> seen(paths_.size());
  for (size_t i = 0; i < paths_.size(); ++i) {
    std::error_code ec;
    const fs::path path = fs::u8path(paths_[i]);
    // A failed query leaves exists false, so a missing file equals itself from look to look, while
    // its vanishing or return counts as a change.
    seen[i].size = fs::file_size(path, ec);
    if (ec) continue;
    seen[i].changed = fs::last_write_time(path, ec);
    seen[i].exists = !ec;
  }
  return seen;
}

// look() reads paths_, which therefore has to stay declared before converted_.
InputWatch::InputWatch(std::vector<std::string> paths) : paths_(std::move(paths)), converted_(look()) {}

namespace {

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
  const std::string line = watchLine(run, localNow());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string watchLine(const WatchedRun& run, const std::tm& at) {
  std::string line = format("converted at %02d:%02d:%02d: ", at.tm_hour, at.tm_min, at.tm_sec);
  if (!run.fatal.empty()) line += "ended by a fatal error: " + run.fatal + "; ";
  line += format("%d %s (Level files: %d)\n", run.problems, run.problems == 1 ? "problem" : "problems", run.levelFiles);
  return line;
}

void InputWatch::run(const WatchedRun& first, const std::function<WatchedRun()>& convert) {
  printLine(first);
  auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); };
  for (;;) {
    wait();
    std::vector<Seen> now = look();
    if (now == converted_) continue;
    // An editor or an exporter writes in several steps: the file is converted once it held
    // still for one look.
    for (std::vector<Seen> again; wait(), (again = look()) != now;) now = std::move(again);
    // Stored before convert() runs, so an edit made during the conversion still differs at the
    // next look.
    converted_ = now;
    printLine(convert());
  }
}

}  // namespace zorv
