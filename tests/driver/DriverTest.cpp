// The driver's walk over the root object, run in-process: which members it reports, which
// cursors the converters get when a member is missing, where the input folder is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/Driver.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

struct DriverRun {
  int status = -1;
  std::string console;
};

DriverRun convert(const ScratchDir& dir, std::string_view design, const std::string& argument) {
  writeFile(dir.file("design.json"), design);
  writeFile(dir.file("ZORVArtMap.txt"), "");
  ConsoleCapture capture;
  DriverRun run;
  run.status = runConverter({argument});
  run.console = capture.takeConsole();
  return run;
}

std::string textModeLines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const char* kStamp = " \"ZORVExport\": [ { \"Build Date\": \"d\", \"Build Time\": \"t\" } ],\n";
const char* kHead = "I am ConvertZORV version 1.0110\nReading ZORV file.....";

// Missing root lists are reported at the root's brace; each converter then walks nothing, so its
// file is the one an empty list gives, and the object that follows the build stamp in the root
// is not taken for a record.
TEST(Driver, MissingRootListsAreReportedAndWalkNothing) {
  ScratchDir empty, absent;
  DriverRun withLists = convert(empty,
                          std::string("{\n") + kStamp +
                              " \"art\": [],\n \"sounds\": [],\n \"monsters\": [],\n \"spells\": [],\n"
                              " \"items\": [],\n \"levels\": [],\n \"global\": {}\n}",
                          empty.file("design.json"));
  DriverRun without = convert(absent, std::string("{\n") + kStamp + " \"zzz\": { \"name\": \"Orc\" },\n \"global\": {}\n}",
                        absent.file("design.json"));
  ASSERT_EQ(withLists.status, 0) << withLists.console;
  ASSERT_EQ(without.status, 0) << without.console;

  const std::string reports = missingReport("art", 1) + missingReport("sounds", 1) + missingReport("monsters", 1) +
                              missingReport("spells", 1) + missingReport("items", 1) + missingReport("levels", 1);
  EXPECT_EQ(without.console.substr(0, std::string(kHead).size() + reports.size()), kHead + reports);
  EXPECT_EQ(readFile(absent.file("JReaderErrors.txt")).substr(0, textModeLines(reports).size()), textModeLines(reports));
  for (const char* name : {"monsters.txt", "spells.txt", "items.txt", "GlobalData.txt", "Classes.txt"}) {
    EXPECT_EQ(readFile(absent.file(name)), readFile(empty.file(name))) << name;
  }
  for (const auto& e : fs::directory_iterator(absent.path())) {
    EXPECT_NE(e.path().filename().string().rfind("Level", 0), 0u) << e.path();
  }
}

// Without "global" the level conversion, the global data and the classes get cursors on the
// root; the run still ends normally, the miss reported once for each time it is looked up.
TEST(Driver, MissingGlobalIsReportedAndTheRunGoesOn) {
  ScratchDir dir;
  DriverRun run = convert(dir,
                    std::string("{\n") + kStamp +
                        " \"art\": [],\n \"sounds\": [],\n \"monsters\": [],\n \"spells\": [],\n"
                        " \"items\": [],\n \"levels\": []\n}",
                    dir.file("design.json"));
  ASSERT_EQ(run.status, 0) << run.console;
  const std::string first = kHead + missingReport("global", 1);
  EXPECT_EQ(run.console.substr(0, first.size()), first);
  size_t count = 0;
  for (size_t p = run.console.find(missingReport("global", 1)); p != std::string::npos;
       p = run.console.find(missingReport("global", 1), p + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u);
  const std::string end = "I am ConvertZORV version 1.0110\nAll Done.  Press Enter -->";
  ASSERT_GE(run.console.size(), end.size());
  EXPECT_EQ(run.console.substr(run.console.size() - end.size()), end);
}

// A bare file name is a file in the current folder, and the outputs go there too.
TEST(Driver, BareFileNameUsesTheCurrentFolder) {
  ScratchDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  DriverRun run = convert(dir, std::string("{\n") + kStamp + " \"global\": {}\n}", "design.json");
  fs::current_path(before);
  ASSERT_EQ(run.status, 0) << run.console;
  EXPECT_EQ(run.console.substr(0, std::string(kHead).size() + missingReport("art", 1).size()),
            kHead + missingReport("art", 1));
  for (const char* name : {"JReaderErrors.txt", "monsters.txt", "Classes.txt"}) {
    EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  }
}

// A folder where the input or the art map belongs may open like a file, but it cannot be read:
// the start-up check fails as for a file that does not open, before any output exists.
TEST(Driver, FoldersInPlaceOfTheInputsEndTheRunAtStartUp) {
  struct Case {
    const char* folder;
    const char* message;
  } cases[] = {
      {"design.json", "Error: Cannot open input file\n"},
      {"ZORVArtMap.txt", "Error: Cannot open'ZORVArtMap.txt' in the same folder as the 'json' file\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    writeFile(dir.file("design.json"), std::string("{\n") + kStamp + " \"global\": {}\n}");
    writeFile(dir.file("ZORVArtMap.txt"), "");
    fs::remove(dir.path() / c.folder);
    fs::create_directory(dir.path() / c.folder);
    ConsoleCapture capture;
    int status = runConverter({dir.file("design.json")});
    EXPECT_EQ(capture.takeConsole(), "I am ConvertZORV version 1.0110\nI am ConvertZORV version 1.0110\n");
    // The reason is the system's own words ("Is a directory" here, others on other systems).
    const std::string err = capture.takeErrors();
    const std::string where = "file '" + dir.file(c.folder) + "': ";
    EXPECT_EQ(err.substr(0, std::string(c.message).size() + where.size()), c.message + where) << err;
    EXPECT_EQ(status, 1) << c.folder;
    EXPECT_FALSE(fs::exists(dir.path() / "JReaderErrors.txt")) << c.folder;
  }
}

}  // namespace
}  // namespace zorv::test
