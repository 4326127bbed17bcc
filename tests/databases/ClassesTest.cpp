/*
 * Runs convertClasses on small JSON texts and compares the Classes.txt it writes with the files of
 * golden cases. convert() does one successful conversion: it gives a fresh RunContext a scratch
 * output folder and returns the written file with the console text and the reader's errors. The
 * failure test repeats these steps itself, because it needs the context and the capture after the
 * exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "databases/Classes.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// The file a golden case expects; that case also converts its level text in a whole run.
std::string expectedClasses(const char* goldenCase) { return goldenFile(goldenCase, "expected/Classes.txt"); }

struct ClassesRun {
  std::string classes;
  std::string console;
  std::string errors;
};

// globalMembers goes between the braces of "global" as it is, so it must be JSON members without
// braces of their own. This JSON has no build data, so date and time are set by hand.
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

// Case and spaces count: "  Average" with two leading spaces is a level, "Average" is not, and
// "Prosperous" and "prosperous" lead to different files.
TEST(Classes, StartingEquipmentFollowsTheLevelTextExactly) {
  struct Case {
    const char* level;
    const char* goldenCase;
  } cases[] = {
      {"poor", "classes_poor"},
      {"Modest", "classes_modest"},
      {"  Average", "classes_average"},
      {"Prosperous", "classes_prosperous_capital"},
      {"prosperous", "classes_prosperous"},
      {"prosperous +1", "classes_prosperous_plus1"},
      {"prosperous +2", "classes_prosperous_plus2"},
      {"prosperous +3", "classes_prosperous_plus3"},
      {"prosperous +4", "classes_prosperous_plus4"},
      // Any other text gives the classes without starting equipment, as a missing level does.
      {"Prosperous +4", "classes_missing_level"},
      {"Average", "classes_missing_level"},
      {"POOR", "classes_missing_level"},
      {"poor ", "classes_missing_level"},
      {"", "classes_missing_level"},
  };
  for (const Case& c : cases) {
    ClassesRun run = convert(std::string("\"start_equipment_level\":\"") + c.level + "\"");
    EXPECT_EQ(run.classes, expectedClasses(c.goldenCase)) << "level '" << c.level << "'";
    // A text that matches no level passes silently, without a console line or a reader error.
    EXPECT_EQ(run.console, "") << c.level;
    EXPECT_EQ(run.errors, "") << c.level;
  }
}

TEST(Classes, UncreatableFileEndsTheRun) {
  ParsedJson doc(R"({"global":{"start_equipment_level":"poor"}})");
  ScratchDir dir;
  RunContext ctx;
  // Nothing creates this folder, so opening Classes.txt in it fails; the last check shows that the
  // conversion does not create it either.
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
