// Runs that end before their end: stopped by a signal part-way, or failing at their very last
// file. A stopped run leaves every output either as the earlier run left it or whole, and no
// temporary file; a later run removes what a killed one left. POSIX only: signals and devices.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

Files filesIn(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

void generate(const fs::path& out, int seed) {
  const std::string command = std::string("'") + ZORV_GENERATOR + "' --size large --mode valid --seed " +
                              std::to_string(seed) + " --out '" + out.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// A big design converted into a folder that holds another design's outputs, stopped at moments
// spread over the run, on one processor and on all.
TEST(StoppedRun, LeavesEveryOutputAsItWasOrWhole) {
  ScratchDir scratch;
  const fs::path design = scratch.path() / "design", earlier = scratch.path() / "earlier";
  const fs::path whole = scratch.path() / "whole", out = scratch.path() / "out";
  generate(design, 1);
  generate(earlier, 2);
  ASSERT_EQ(runConverterChild({"--no-pause", "design.json"}, earlier).status, 0);
  fs::remove(earlier / "design.json");
  fs::remove(earlier / "ZORVArtMap.txt");
  fs::create_directories(whole);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (unsigned processors : {1u, 0u}) {
    SCOPED_TRACE(processors ? "one processor" : "all processors");
    ChildOptions options;
    options.processors = processors;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runConverterChild({"--no-pause", "--out", whole.string(), (design / "design.json").string()},
                                scratch.path(), options)
                  .status,
              0);
    const auto took = std::chrono::steady_clock::now() - started;
    const Files complete = filesIn(whole);
    const Files before = filesIn(earlier);
    constexpr int kMoments = 12;
    int stopped = 0;
    for (int moment = 0; moment < kMoments; ++moment) {
      SCOPED_TRACE(moment);
      fs::remove_all(out);
      fs::copy(earlier, out);
      options.signal = signals[moment % 3];
      options.signalAfterMs = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(took * moment / kMoments).count());
      const ChildResult r = runConverterChild(
          {"--no-pause", "--out", out.string(), (design / "design.json").string()}, scratch.path(), options);
      if (r.status == 0) continue;  // it ended before the signal came
      ++stopped;
      EXPECT_EQ(r.status, 128 + options.signal) << r.err;
      for (const auto& [name, bytes] : filesIn(out)) {
        EXPECT_EQ(fs::path(name).extension(), ".txt") << name << " left behind";
        const auto was = before.find(name);
        const auto is = complete.find(name);
        EXPECT_TRUE((was != before.end() && was->second == bytes) || (is != complete.end() && is->second == bytes))
            << name << " is neither the earlier run's nor this run's whole file";
      }
    }
    EXPECT_GT(stopped, 0) << "every run ended before its signal";
  }
}

// Temporary files named as the converter names its own, as a killed run leaves them, are removed
// and named; files of other names stay.
TEST(StoppedRun, TemporaryFilesOfAnEarlierRunAreRemoved) {
  ScratchDir scratch;
  writeFile(scratch.file("design.json"), R"({"ZORVExport":[{"Build Date":"d","Build Time":"t"}],"levels":[]})");
  writeFile(scratch.file("ZORVArtMap.txt"), "");
  const std::vector<std::string> ours = {"Level004.txt.3.part", "monsters.txt.0.part", "JReaderErrors.txt.0.part",
                                         "Level-01.txt.12.part"};
  const std::vector<std::string> others = {"notes.txt.0.part", "Level004.txt.part", "Level4.txt.0.part",
                                           "monsters.txt.x.part", "GlobalData.txt.0.partial"};
  for (const std::string& name : ours) writeFile(scratch.file(name), "left");
  for (const std::string& name : others) writeFile(scratch.file(name), "kept");
  const ChildResult r = runConverterChild({"--no-pause", "design.json"}, scratch.path());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& name : ours) {
    EXPECT_FALSE(fs::exists(scratch.path() / name)) << name;
    EXPECT_NE(r.err.find(name + ", a temporary file left by an earlier run that was stopped"), std::string::npos)
        << r.err;
  }
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(scratch.path() / name)) << name;
  // A check writes nothing, so it removes nothing either.
  writeFile(scratch.file(ours[0]), "left");
  EXPECT_NE(runConverterChild({"--no-pause", "--check", "design.json"}, scratch.path()).status, 1);
  EXPECT_TRUE(fs::exists(scratch.path() / ours[0]));
}

// "All Done." comes once every output is written and closed, the diagnostics file included.
TEST(StoppedRun, DiagnosticsThatCannotBeWrittenEndTheRunBeforeAllDone) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ScratchDir scratch;
  writeFile(scratch.file("design.json"), R"({"ZORVExport":[{"Build Date":"d","Build Time":"t"}],"levels":[]})");
  writeFile(scratch.file("ZORVArtMap.txt"), "");
  const ChildResult r = runConverterChild({"--no-pause", "--diagnostics", "/dev/full", "design.json"}, scratch.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("All Done."), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Error: Cannot write output file '/dev/full'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zorv::test
#endif
