#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.hpp"
#include "databases/Classes.hpp"
#include "run/RunContext.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"

namespace zorv::test {
namespace {


std::string expectedClasses(const char* name) { return databaseFixture("classes", name); }

struct ClassesRun {
  std::string classes;
  std::string console;
  std::string errors;
};

ClassesRun convert(const std::string& globalMembers) {
  ParsedJson doc("{\n\"global\":{" + globalMembers + "}\n}");
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder();
  ctx.design.buildDate = "Dec 20 2026";
  ctx.design.buildTime = "10:15:00";
  JReader global = doc.cursor();
  EXPECT_TRUE(global.enterObject("global"));
  ConsoleCapture capture;
  convertClasses(ctx, global);
  ClassesRun run;
  run.console = capture.takeConsole();
  run.classes = readFile(dir.file("Classes.txt"));
  run.errors = doc.errors();
  return run;
}

TEST(Classes, StartingEquipmentFollowsTheLevelTextExactly) {
  struct Case {
    const char* level;
    const char* expected;
  } cases[] = {
      {"poor", "poor.txt"},
      {"Modest", "modest.txt"},
      {"  Average", "average.txt"},
      {"Prosperous", "Prosperous_capital.txt"},
      {"prosperous", "prosperous.txt"},
      {"prosperous +1", "plus1.txt"},
      {"prosperous +2", "plus2.txt"},
      {"prosperous +3", "plus3.txt"},
      {"prosperous +4", "plus4.txt"},
      {"Prosperous +4", "none.txt"},
      {"Average", "none.txt"},
      {"POOR", "none.txt"},
      {"poor ", "none.txt"},
      {"", "none.txt"},
  };
  for (const Case& c : cases) {
    ClassesRun run = convert(std::string("\"start_equipment_level\":\"") + c.level + "\"");
    EXPECT_EQ(run.classes, expectedClasses(c.expected)) << "level '" << c.level << "'";
    EXPECT_EQ(run.console, "") << c.level;
    EXPECT_EQ(run.errors, "") << c.level;
  }
}

TEST(Classes, MissingLevelIsReportedAndTheFileStillWritten) {
  ClassesRun run = convert("\"other\":\"1\"");
  EXPECT_EQ(run.classes, expectedClasses("none.txt"));
  const char* report = "Cannot find data named start_equipment_level\n   Error occurred at line number 2\n\n";
  EXPECT_EQ(run.console, report);
  EXPECT_EQ(run.errors,
            "Cannot find data named start_equipment_level\r\n   Error occurred at line number 2\r\n\r\n");
}

TEST(Classes, UncreatableFileEndsTheRun) {
  ParsedJson doc(R"({"global":{"start_equipment_level":"poor"}})");
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder() + "no-such-folder/";
  JReader global = doc.cursor();
  global.enterObject("global");
  ConsoleCapture capture;
  EXPECT_THROW(convertClasses(ctx, global), ConversionAbort);
  std::string err = capture.takeErrors();
  std::string console = capture.takeConsole();
  EXPECT_EQ(console, "Cannot open file Classes.txt for writing\n" + std::string(banner) + "\n");
  EXPECT_EQ(err, "Error: Cannot open output file 'Classes.txt'\n" + fileWhereLine(ctx.settings.outputFolder + "Classes.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

}  // namespace
}  // namespace zorv::test
