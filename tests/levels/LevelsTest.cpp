/*
 * Runs the level conversion on small designs built in memory and compares what it leaves with
 * exact texts. A test fills LevelSource objects, joins them with designOf and hands the result to
 * a LevelConversion. Its run() must come before the checks, since it creates the level files in a
 * scratch folder and sets the console text, the fatal lines and the aborted flag. A fatal error
 * does not leave run() as an exception; it shows only in that flag and those lines. The directory
 * and level index that the conversion keeps are read from ctx.level afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialectCheck.hpp"
#include "golden/GoldenFiles.hpp"
#include "LevelTestSupport.hpp"

namespace zorv::test {
namespace {

// The check fills why before the message is built, so a failing test prints the reason along with
// it.
void expectDialect(const std::string& text) {
  std::string why;
  EXPECT_TRUE(isTargetDialect(text, &why)) << why;
}

// The golden cases levels_dungeon and levels_overland write their level files byte for byte; the
// bytes they expect are the target's dialect.
TEST(ConvertLevels, GoldenLevelFilesAreInTheTargetDialect) {
  const struct {
    const char* goldenCase;
    const char* file;
  } cases[] = {{"levels_dungeon", "expected/Level001.txt"}, {"levels_overland", "expected/Level003.txt"}};
  for (const auto& c : cases) {
    // A failure is reported at the line inside expectDialect, so the trace is what tells which
    // golden case it came from.
    SCOPED_TRACE(c.goldenCase);
    expectDialect(goldenFile(c.goldenCase, c.file));
  }
}

TEST(ConvertLevels, TwoLevelsWithOneIdShareTheFileAndBothEnterTheDirectory) {
  LevelSource first;
  first.id = "2";
  first.entryPoints = R"([{"id":1,"facing":"east","x":0,"y":0}])";
  LevelSource second;
  second.id = "2";
  second.name = "Second";
  LevelConversion conversion(designOf({first, second}));
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  EXPECT_EQ(conversion.console, "Converting level 2\nConverting level 2\n");
  const std::string file = conversion.file("Level002.txt");
  EXPECT_NE(file.find("\"name\":\"Second\""), std::string::npos);
  // The entry point of the first level must not show up here: the second level replaced the file
  // and has none of its own.
  EXPECT_NE(file.find("\"entryPoints\":[]"), std::string::npos);
  // The directory gets one entry per converted level, not per id, so the first level's entry point
  // survives here although its file is gone.
  ASSERT_EQ(conversion.ctx.level.entryDirectory.size(), 2u);
  EXPECT_EQ(conversion.ctx.level.entryDirectory[0].levelId, 2);
  ASSERT_EQ(conversion.ctx.level.entryDirectory[0].entryPoints.size(), 1u);
  EXPECT_EQ(conversion.ctx.level.entryDirectory[0].entryPoints[0].facing, "East");
  EXPECT_TRUE(conversion.ctx.level.entryDirectory[1].entryPoints.empty());
  // The index is one below the level's id: 2 gives 1.
  EXPECT_EQ(conversion.ctx.level.currentLevelIndex, 1);
  // Nothing of the longer first file is left behind the second.
  LevelConversion alone(designOf({second}));
  alone.run();
  EXPECT_EQ(file, alone.file("Level002.txt"));
}

// An empty id makes LevelSource::text() leave the member out altogether. The conversion then takes
// 0, which gives the file number 000 and the index 0 - 1 = -1.
TEST(ConvertLevels, LevelWithoutIdIsLevelZero) {
  LevelSource noId;
  noId.id = "";
  LevelConversion conversion(designOf({noId}));
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  // The exact match also shows that a missing id is not reported, unlike the missing keys of
  // "config".
  EXPECT_EQ(conversion.console, "Converting level 0\n");
  EXPECT_TRUE(conversion.exists("Level000.txt"));
  EXPECT_NE(conversion.file("Level000.txt").find("\"level\":\"0\""), std::string::npos);
  EXPECT_EQ(conversion.ctx.level.currentLevelIndex, -1);
  EXPECT_EQ(conversion.errors(), "");
}

TEST(ConvertLevels, LowestIdWrapsTheLevelIndex) {
  LevelSource lowest;
  lowest.id = "-2147483648";
  LevelConversion conversion(designOf({lowest}));
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  EXPECT_TRUE(conversion.exists("Level-2147483648.txt"));
  // One below the lowest 32-bit value wraps round to the highest: -2147483648 - 1 becomes
  // 2147483647.
  EXPECT_EQ(conversion.ctx.level.currentLevelIndex, 2147483647);
}

TEST(ConvertLevels, FileNamesHaveThreeDigitsAtLeast) {
  LevelSource seven;
  seven.id = "7";
  seven.width = seven.height = 0;
  // Copied after the size was set, so this level has a 0 by 0 map as well.
  LevelSource big = seven;
  big.id = "123";
  LevelConversion conversion(designOf({seven, big}));
  conversion.run();
  EXPECT_TRUE(conversion.exists("Level007.txt"));
  EXPECT_TRUE(conversion.exists("Level123.txt"));
  const std::string file = conversion.file("Level007.txt");
  EXPECT_NE(file.find("\"map_grid\":[],"), std::string::npos);
  expectDialect(file);
}

TEST(ConvertLevels, MapOfOneHundredSquareIsAccepted) {
  LevelSource source;
  source.width = source.height = 100;
  LevelConversion conversion(designOf({source}));
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  const std::string file = conversion.file("Level001.txt");
  // The source lists no cells, yet each position of the map is written: 100 * 100 = 10000.
  EXPECT_EQ(countOf(file, "\"xy\":"), 10000u);
  expectDialect(file);
}

TEST(ConvertLevels, MapWiderOrHigherThanOneHundredStopsAfterTheSizeIsWritten) {
  struct Case {
    int width, height;
  } cases[] = {{101, 1}, {1, 101}};
  for (const Case& c : cases) {
    LevelSource source;
    source.width = c.width;
    source.height = c.height;
    LevelConversion conversion(designOf({source}));
    conversion.run();
    EXPECT_EQ(conversion.fatal, "Error: Map too large\nwhile converting level 1, line 1\n");
    EXPECT_TRUE(conversion.aborted);
    const std::string file = conversion.file("Level001.txt");
    const std::string tail = "\"width\":\"" + std::to_string(c.width) + "\",\n      \"height\":\"" +
                             std::to_string(c.height) + "\"";
    // The file ends right after the height, with nothing closed behind it: the size is written
    // first and the limit is checked next.
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    // The version line comes with the fatal error; a run that succeeds prints only its "Converting
    // level" lines here.
    EXPECT_EQ(conversion.console, "Converting level 1\nI am ConvertZORV version 1.0110\n");
  }
}

TEST(ConvertLevels, LevelFileThatCannotBeCreatedIsFatal) {
  LevelSource source;
  source.id = "5";
  LevelConversion conversion(designOf({source}));
  // Changed after the constructor has set the scratch folder. The file name is appended directly
  // to this text, hence the slash at the end; the folder itself is never created.
  conversion.ctx.settings.outputFolder += "missing-folder/";
  conversion.run();
  EXPECT_EQ(conversion.fatal,
            "Error: Cannot open output file 'Level005.txt'\n" + fileWhereLine(conversion.ctx.settings.outputFolder + "Level005.txt"));
  EXPECT_TRUE(conversion.aborted);
  // A level whose file cannot be opened gets no directory entry.
  EXPECT_TRUE(conversion.ctx.level.entryDirectory.empty());
}

// Without "config" every key is looked up in the level object and reported, once per read, in the
// order of the conversion steps.
TEST(ConvertLevels, MissingConfigReportsEveryReadInStepOrder) {
  LevelConversion conversion("{\"levels\":[\n{\"id\":4}]}");
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  std::string expected;
  // Keys that are read more than once stand here once per read, such as "map_width" and "events";
  // reordering or merging reads in the conversion changes this list.
  for (const char* key : {"config", "rest_events", "map_width", "map_height", "is_overland", "name",
                          "entry_points", "map_width", "map_height", "config", "art_slots", "dungeon_combat",
                          "wilderness_combat", "treasure", "camp", "is_overland", "map_grid", "zones", "events",
                          "events", "step_events"}) {
    expected += std::string("Cannot find data named ") + key + "\n   Error occurred at line number 2\n\n";
  }
  EXPECT_EQ(conversion.console, "Converting level 4\n" + expected);
  const std::string file = conversion.file("Level004.txt");
  // A missing name counts as empty and is put between prefix and extension as it is; the default
  // art is not used for it.
  EXPECT_NE(file.find("\"indoorCombatArt\":\"dungeon_.png\""), std::string::npos);
  EXPECT_NE(file.find("\"outdoorCombatArt\":\"wilderness_.png\""), std::string::npos);
  // These lists have a fixed length and are written in full even when the design gives nothing for
  // them.
  EXPECT_EQ(countOf(file, "\"wallFile\":"), 16u);
  EXPECT_EQ(countOf(file, "\"backgroundFile\":"), 5u);
  EXPECT_EQ(countOf(file, "\"zoneName\":"), 8u);
  expectDialect(file);
}

// Only the exact word "none" selects the default, Rock indoors and River outdoors. "None" with a
// capital is taken as an art name, and an empty name stays empty.
TEST(ConvertLevels, CombatArtNames) {
  struct Case {
    const char* dungeon;
    const char* wilderness;
    const char* indoor;
    const char* outdoor;
  } cases[] = {
      {"none", "Swamp", "dungeon_Rock.png", "wilderness_Swamp.png"},
      {"Cave", "none", "dungeon_Cave.png", "wilderness_River.png"},
      {"None", "", "dungeon_None.png", "wilderness_.png"},
  };
  for (const Case& c : cases) {
    LevelSource source;
    source.artSlots = std::string("{\"dungeon_combat\":\"") + c.dungeon + "\",\"wilderness_combat\":\"" +
                      c.wilderness + "\",\"treasure\":\"\",\"camp\":\"\"}";
    LevelConversion conversion(designOf({source}));
    conversion.run();
    const std::string file = conversion.file("Level001.txt");
    // The name is expected eight times, as often as the file has zones.
    EXPECT_EQ(countOf(file, "\"indoorCombatArt\":\"" + std::string(c.indoor) + "\""), 8u) << c.dungeon;
    EXPECT_EQ(countOf(file, "\"outdoorCombatArt\":\"" + std::string(c.outdoor) + "\""), 8u) << c.wilderness;
  }
}

}  // namespace
}  // namespace zorv::test
