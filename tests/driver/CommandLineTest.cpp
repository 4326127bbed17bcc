// The command line and what a run says beyond its specified console: options, exit statuses,
// waits, the lines on standard error that say where, the level files of earlier runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "driver/CommandLine.hpp"
#include "driver/Driver.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Everything a run shows, usage and notes included, leaves through the reporter it runs under.
RunResult runWith(const std::vector<std::string>& args, const RunOptions& options = {}) {
  RunResult run;
  ConsoleCapture capture;
  run.status = runConverter(args, options);
  run.err = capture.takeErrors();
  run.out = capture.takeConsole();
  return run;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path().string());
  }
  return files;
}

const char* const kBanner = "I am ConvertZORV version 1.0110\n";

// A design whose one level holds one event of a type that has no conversion: the run ends with
// "Not Implemetned cd941" while converting it. Without "art" and "sounds" it reports both.
constexpr const char* kNullEventDesign = R"({
 "ZORVExport": [ { "Build Date": "d", "Build Time": "t" } ],
 "monsters": [], "spells": [], "items": [],
 "levels": [
  { "id": 5,
    "config": { "name": "Keep", "map_width": 2, "map_height": 2, "is_overland": 0, "art_slots": {},
                "rest_events": [], "entry_points": [], "zones": [], "step_events": [] },
    "map_grid": [],
    "events": [
      { "id": 7, "type": "Chain", "x": 0, "y": 0, "details": {} },
      { "id": 118, "type": "Null", "x": 0, "y": 0, "details": {} }
    ]
  }
 ],
 "global": {}
}
)";

// The same design without its Null event: it completes, reporting problems.
std::string reportedDesign() {
  std::string design = kNullEventDesign;
  const std::string nullEvent = ",\n      { \"id\": 118, \"type\": \"Null\", \"x\": 0, \"y\": 0, \"details\": {} }";
  design.erase(design.find(nullEvent), nullEvent.size());
  return design;
}

TEST(CommandLine, OptionsAndTheDesignArgument) {
  struct Case {
    std::vector<std::string> args;
    bool help, version, noPause, strict;
    std::string outDir;
    std::vector<std::string> designs;
    std::string error;
  };
  const Case cases[] = {
      {{"d.json"}, false, false, false, false, "", {"d.json"}, ""},
      {{"--help"}, true, false, false, false, "", {}, ""},
      {{"-h"}, true, false, false, false, "", {}, ""},
      {{"--version", "d.json"}, false, true, false, false, "", {"d.json"}, ""},
      {{"--no-pause", "--strict", "d.json"}, false, false, true, true, "", {"d.json"}, ""},
      {{"--out", "dir", "d.json"}, false, false, false, false, "dir", {"d.json"}, ""},
      {{"d.json", "--out=dir"}, false, false, false, false, "dir", {"d.json"}, ""},
      // Options are not counted as designs: two designs stay two.
      {{"--strict", "a.json", "b.json"}, false, false, false, true, "", {"a.json", "b.json"}, ""},
      {{"--", "--strict"}, false, false, false, false, "", {"--strict"}, ""},
      {{"--bogus", "d.json", "--worse"}, false, false, false, false, "", {"d.json"},
       "Unknown option '--bogus': see ConvertZORV --help"},
      {{"--strict=yes"}, false, false, false, false, "", {}, "Unknown option '--strict=yes': see ConvertZORV --help"},
      {{"d.json", "--out"}, false, false, false, false, "", {"d.json"},
       "Option '--out' needs a value DIR: see ConvertZORV --help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.noPause, c.noPause);
    EXPECT_EQ(line.strict, c.strict);
    EXPECT_EQ(line.outDir, c.outDir);
    EXPECT_EQ(line.designs, c.designs);
    EXPECT_EQ(line.error, c.error);
  }
  const CommandLine report = parseCommandLine({"--report=page.html", "--watch", "d.json"});
  EXPECT_EQ(report.reportPath, "page.html");
  EXPECT_TRUE(report.watch);
  EXPECT_EQ(report.designs, std::vector<std::string>{"d.json"});
}

TEST(CommandLine, HelpAndVersionPrintAndSucceedWithoutConverting) {
  ScratchDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const RunResult help = runWith({"--help"});
  const RunResult version = runWith({"--version"});
  fs::current_path(before);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ConvertZORV [options] DESIGN.json\n", 0), 0u) << help.out;
  for (const char* option : {"--help", "--version", "--no-pause", "--strict", "--out DIR", "--report FILE", "--watch"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("Exit status:\n  0  "), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, kBanner);
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// --parse-only, for the benchmark's parse figure: the design is read (a broken one fails), nothing
// is shown or written, no art map is needed, and the usage does not list it.
TEST(CommandLine, ParseOnlyReadsTheDesignAndWritesNothing) {
  ScratchDir dir;
  const std::string design = reportedDesign();
  writeFile(dir.file("whole.json"), design);
  writeFile(dir.file("cut.json"), design.substr(0, design.find("\"levels\"")));
  writeFile(dir.file("broken.json"), std::string(design).insert(design.find("\"monsters\""), "\"x\" "));
  const struct {
    const char* design;
    int status;
  } cases[] = {{"whole.json", 0}, {"cut.json", 1}, {"broken.json", 1}, {"missing.json", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    const RunResult r = runWith({"--parse-only", dir.file(c.design)});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(filesIn(dir.path()).size(), 3u);
  EXPECT_TRUE(parseCommandLine({"--parse-only", "d.json"}).parseOnly);
  EXPECT_EQ(usageText().find("parse-only"), std::string::npos);
}

TEST(CommandLine, UnknownOptionIsFatalBeforeAnyOutput) {
  ScratchDir dir;
  writeFile(dir.file("design.json"), reportedDesign());
  writeFile(dir.file("ZORVArtMap.txt"), "");
  const RunResult r = runWith({"--fast", dir.file("design.json")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kBanner) + kBanner);
  EXPECT_EQ(withoutSummary(r.err), "Error: Unknown option '--fast': see ConvertZORV --help\n");
  EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

// --strict tells a build script whether the design is clean: 2 after reported problems, 0
// without; a fatal error stays 1. A default run ends with 0 either way.
TEST(CommandLine, StrictExitStatus) {
  ScratchDir reported, fatal;
  writeFile(reported.file("design.json"), reportedDesign());
  writeFile(reported.file("ZORVArtMap.txt"), "");
  writeFile(fatal.file("design.json"), kNullEventDesign);
  writeFile(fatal.file("ZORVArtMap.txt"), "");
  EXPECT_EQ(runWith({reported.file("design.json")}).status, 0);
  EXPECT_EQ(runWith({"--strict", reported.file("design.json")}).status, 2);
  EXPECT_EQ(runWith({"--strict", fatal.file("design.json")}).status, 1);
#ifdef ZORV_GENERATOR
#ifndef _WIN32
  ScratchDir clean;
  const std::string command = std::string("'") + ZORV_GENERATOR + "' --size tiny --mode valid --seed 3 --out '" +
                              clean.path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const RunResult r = runWith({"--strict", clean.file("design.json")});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(clean.file("JReaderErrors.txt")), "");
#endif
#endif
}

// --out writes every output into another existing folder, byte for byte what a run in the
// design's folder writes; the art map is still read beside the design.
TEST(CommandLine, OutWritesEveryOutputIntoTheGivenFolder) {
  ScratchDir plain, design, out;
  for (const ScratchDir* dir : {&plain, &design}) {
    writeFile(dir->file("design.json"), reportedDesign());
    writeFile(dir->file("ZORVArtMap.txt"), "\"x\" \"y\"\n");
  }
  const RunResult reference = runWith({plain.file("design.json")});
  ASSERT_EQ(reference.status, 0) << reference.err;
  const RunResult r = runWith({"--out", out.path().string(), design.file("design.json")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, reference.out);
  EXPECT_EQ(filesIn(design.path()).size(), 2u) << "an output was written beside the design";
  auto expected = filesIn(plain.path());
  expected.erase("design.json");
  expected.erase("ZORVArtMap.txt");
  EXPECT_EQ(filesIn(out.path()), expected);

  const RunResult missing = runWith({"--out", out.file("nowhere"), design.file("design.json")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(withoutSummary(missing.err), "Error: Cannot open output folder '" + out.file("nowhere") + "'\n" +
                             fileWhereLine(out.file("nowhere")));
  EXPECT_FALSE(fs::exists(out.file("nowhere")));
}

// A fatal error while an event is converted names the level, the event and its line, also when
// the level was converted on a worker.
TEST(CommandLine, FatalErrorDuringConversionSaysWhere) {
  for (unsigned workers : {1u, 3u}) {
    SCOPED_TRACE(workers);
    ScratchDir dir;
    writeFile(dir.file("design.json"), kNullEventDesign);
    writeFile(dir.file("ZORVArtMap.txt"), "");
    RunOptions options;
    options.workers = workers;
    const RunResult r = runWith({dir.file("design.json")}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(withoutSummary(r.err),
              "Error: Not Implemetned cd941\n"
              "while converting level 5, event 118 \"Null\", line 11\n"
              "Error: JReader error\n");
  }
}

// Level files that this design does not write are named on standard error and left alone.
TEST(CommandLine, LevelFilesOfAnEarlierRunAreNamedAndKept) {
  ScratchDir dir;
  writeFile(dir.file("design.json"), reportedDesign());
  writeFile(dir.file("ZORVArtMap.txt"), "");
  for (const char* name : {"Level004.txt", "Level012.txt", "Level5.txt", "Level005.txt.bak", "level006.txt"}) {
    writeFile(dir.file(name), "earlier\n");
  }
  const RunResult r = runWith({dir.file("design.json")});
  EXPECT_EQ(r.status, 0);
  const std::string note = " is left from an earlier run: this design has no level of that id (the file was not changed)\n";
  const std::string folder = dir.file("");  // as the folder of the design's path names it
  EXPECT_EQ(withoutSummary(r.err), "Note: " + folder + "Level004.txt" + note + "Note: " + folder + "Level012.txt" + note);
  EXPECT_EQ(readFile(dir.file("Level004.txt")), "earlier\n");
  EXPECT_NE(readFile(dir.file("Level005.txt")), "earlier\n");
}

#ifndef _WIN32
// Standard input that is not a terminal is never read: in `ls */design.json | while read f;
// do ConvertZORV "$f"; done` every design is converted, and a pipe that stays open never
// holds a run.
TEST(CommandLine, NoWaitReadsWhatIsNotATerminal) {
  ScratchDir dir;
  writeFile(dir.file("design.json"), reportedDesign());
  writeFile(dir.file("ZORVArtMap.txt"), "\"unclosed\n");  // the art map's wait as well
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "b/design.json\nc/design.json\n", 28), 28);
  const int savedStdin = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  std::clearerr(stdin);
  const RunResult r = runWith({dir.file("design.json")});
  char left[64] = {};
  close(fds[1]);
  const ssize_t n = read(0, left, sizeof left);
  dup2(savedStdin, 0);
  close(savedStdin);
  std::clearerr(stdin);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Press Enter -->"), std::string::npos);
  EXPECT_EQ(std::string(left, n > 0 ? static_cast<size_t>(n) : 0), "b/design.json\nc/design.json\n");
}

// The loop of a build script over several designs, as a shell runs it: each design is
// converted, and none of the list is taken by a prompt.
TEST(CommandLine, BatchLoopConvertsEveryDesign) {
  ScratchDir dir;
  for (const char* name : {"a", "b", "c"}) {
    fs::create_directory(dir.path() / name);
    writeFile(dir.file(std::string(name) + "/design.json"), reportedDesign());
    writeFile(dir.file(std::string(name) + "/ZORVArtMap.txt"), "\"unclosed\n");
  }
  const std::string script = "cd '" + dir.path().string() + "' && ls */design.json | while read f; do '" +
                             ZORV_EXE + "' \"$f\" >/dev/null 2>&1; done";
  EXPECT_EQ(std::system(script.c_str()), 0);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_TRUE(fs::exists(dir.path() / name / "Level005.txt")) << name;
  }
}

// On a terminal the final prompt waits for Enter, unless --no-pause.
TEST(CommandLine, FinalPromptWaitsOnATerminalUnlessNoPause) {
  ScratchDir dir;
  writeFile(dir.file("design.json"), reportedDesign());
  writeFile(dir.file("ZORVArtMap.txt"), "");
  {
    TerminalStdin terminal("first\nsecond\n");
    ASSERT_TRUE(terminal.ok());
    EXPECT_EQ(runWith({dir.file("design.json")}).status, 0);
    EXPECT_EQ(terminal.unread(), "second\n");
  }
  {
    TerminalStdin terminal("first\n");
    ASSERT_TRUE(terminal.ok());
    EXPECT_EQ(runWith({"--no-pause", dir.file("design.json")}).status, 0);
    EXPECT_EQ(terminal.unread(), "first\n");
  }
  // The message box of this system is a wait too, and says so.
  {
    TerminalStdin terminal("first\nsecond\n");
    ASSERT_TRUE(terminal.ok());
    const RunResult r = runWith({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Error: No input file specified\nPress Enter -->", 0), 0u) << r.err;
    EXPECT_EQ(terminal.unread(), "second\n");
  }
}
#endif

}  // namespace
}  // namespace zorv::test
