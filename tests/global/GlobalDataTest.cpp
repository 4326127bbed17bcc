/*
 * Runs the global data conversion on small designs and checks the file written, the console text
 * and the fatal error path. The shared runGlobal sets up the output folder, calls the converter
 * and gathers the results in a GlobalRun. Most tests look at the start position, which is found by
 * searching the level entry directory for the design's start level and entry point, so that
 * directory must be filled in the context before the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialectCheck.hpp"
#include "global/GlobalData.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// What one run left behind, copied out so that a test can check it after the scratch folder and
// the captures are gone.
struct GlobalRun {
  std::string file;
  std::string console;
  std::string errors;
  std::string fatal;  // a fatal error's "Error: " lines
  bool aborted = false;
};

// Converts `design` into a scratch folder. The caller's context is changed, so its outputFolder
// can still be read afterwards. A non-empty `folderSuffix` is added to the folder the converter
// writes to, while the result is always read from the scratch folder itself.
GlobalRun runGlobal(std::string_view design, RunContext& ctx, const std::string& folderSuffix = "") {
  ScratchDir out;
  ParsedJson json(design);
  ctx.settings.outputFolder = out.folder() + folderSuffix;
  ctx.design.buildDate = "Jan 2 2026";
  ctx.design.buildTime = "08:00:00";
  JReader global = json.cursor();
  // A design without a "global" object is read from its top level instead.
  if (!global.enterObject("global")) global.rewind();
  GlobalRun run;
  ConsoleCapture capture;
  try {
    writeGlobalData(ctx, global);
  } catch (const ConversionAbort&) {
    run.aborted = true;
  }
  run.console = capture.takeConsole();
  run.fatal = capture.takeErrors();
  run.errors = json.errors();
  run.file = readFile(out.file("GlobalData.txt"));
  return run;
}

// The golden case global_basic writes the file byte for byte; the bytes it expects are the
// target's dialect.
TEST(WriteGlobalData, GoldenFileIsInTheTargetDialect) {
  std::string why;
  EXPECT_TRUE(isTargetDialect(goldenFile("global_basic", "expected/GlobalData.txt"), &why)) << why;
}

// Cuts out the text from "startLevel" up to "startTime", which holds the start level, position and
// facing.
std::string startOf(const std::string& file) {
  const size_t from = file.find("\"startLevel\"");
  const size_t to = file.find("\"startTime\"");
  return file.substr(from, to - from);
}

// Builds what startOf returns, including the line break and indent before "startTime". Facings are
// numbered 0 North, 1 East, 2 South and 3 West.
std::string start(int level, int x, int y, int facing) {
  return "\"startLevel\":\"" + std::to_string(level) + "\",\n   \"startXY\":[" + std::to_string(x) + "," +
         std::to_string(y) + "],\n   \"startFacing\":\"" + std::to_string(facing) + "\",\n   ";
}

TEST(WriteGlobalData, EntryPointSearchTakesTheLastMatch) {
  struct Case {
    const char* what;
    LevelEntryDirectory directory;
    std::string expected;
  } cases[] = {
      {"one match", {{2, {{3, "East", 5, 7}}}}, start(2, 5, 7, 1)},
      {"no match", {{2, {{1, "East", 5, 7}}}, {1, {{3, "East", 5, 7}}}}, start(2, 0, 0, 0)},
      {"last matching level wins", {{2, {{3, "South", 1, 2}}}, {2, {{3, "West", 3, 4}}}}, start(2, 3, 4, 3)},
      {"last matching entry wins", {{2, {{3, "West", 1, 2}, {3, "North", 6, 6}}}}, start(2, 6, 6, 0)},
      {"unknown facing keeps the earlier one", {{2, {{3, "West", 1, 2}, {3, "up", 8, 9}}}}, start(2, 8, 9, 3)},
      {"empty facing", {{2, {{3, "", 4, 4}}}}, start(2, 4, 4, 0)},
      {"facing text is exact", {{2, {{3, "east", 4, 4}}}}, start(2, 4, 4, 0)},
  };
  for (Case& c : cases) {
    RunContext ctx;
    ctx.level.entryDirectory = c.directory;
    const GlobalRun run = runGlobal(R"({"global":{"start_level":2,"start_entrypoint":3}})", ctx);
    EXPECT_EQ(startOf(run.file), c.expected) << c.what;
  }
}

// Every key is read with reports on: an empty "global" reports each one in file order, and a
// missing start level and entry count as 0.
TEST(WriteGlobalData, MissingKeysAreReportedInOrderAndDefault) {
  RunContext ctx;
  // Level 0 with entry 0 is what the two missing start keys default to, so this entry is found and
  // gives 2,3 facing South.
  ctx.level.entryDirectory = {{0, {{0, "South", 2, 3}}}};
  const GlobalRun run = runGlobal("{\"global\":\n{}}", ctx);
  ASSERT_FALSE(run.aborted);
  std::string expected;
  auto report = [&](const std::string& key) {
    expected += "Cannot find data named " + key + "\n   Error occurred at line number 2\n\n";
  };
  for (const char* key : {"design_name", "start_level", "start_entrypoint", "start_experience", "start_platinum",
                          "start_gem", "start_jewelry"}) {
    report(key);
  }
  // The numbers start at 1 and are padded to three digits, from special_item_001 to
  // special_item_012.
  for (int i = 1; i <= 12; ++i) report(format("special_item_%03d", i));
  for (int i = 1; i <= 8; ++i) report(format("special_key_%03d", i));
  // The start level is reported a second time because it is read again for "defaultLevel".
  report("start_level");
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(startOf(run.file), start(0, 2, 3, 2));
  EXPECT_NE(run.file.find("\"designName\":\"\","), std::string::npos);
  EXPECT_NE(run.file.find("\"defaultLevel\":\"0\","), std::string::npos);
  EXPECT_NE(run.file.find("\"startExp\":\"0\","), std::string::npos);
}

TEST(WriteGlobalData, DefaultLevelReadsTheStartLevelAgain) {
  RunContext ctx;
  const GlobalRun run = runGlobal(R"({"global":{"start_level":"12abc"}})", ctx);
  // A number in text is read up to its first non-digit, so "12abc" gives 12 in both readings.
  EXPECT_NE(run.file.find("\"startLevel\":\"12\","), std::string::npos);
  EXPECT_NE(run.file.find("\"defaultLevel\":\"12\","), std::string::npos);
}

TEST(WriteGlobalData, FileThatCannotBeCreatedIsFatal) {
  RunContext ctx;
  // The suffix names a folder that is never created, so opening the file in it fails.
  const GlobalRun run = runGlobal(R"({"global":{}})", ctx, "missing-folder/");
  EXPECT_EQ(run.fatal,
            "Error: Cannot open output file 'GlobalData.txt'\n" + fileWhereLine(ctx.settings.outputFolder + "GlobalData.txt"));
  EXPECT_TRUE(run.aborted);
  EXPECT_EQ(run.console, "I am ConvertZORV version 1.0110\n");
}

}  // namespace
}  // namespace zorv::test
