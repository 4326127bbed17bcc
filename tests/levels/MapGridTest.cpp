/*
 * Checks how a level's map cells get from the design's JSON into the cell grid and out to the
 * level file. Some tests build a design from LevelSource, run a whole LevelConversion and then
 * look at the grid, the console text, the fatal error or the written file. Others call
 * blockageText, applyOverlandBackdrops or writeMapGrid directly, the last two on a RunContext
 * filled by hand. The grid belongs to the run and not to one level, so tests that need a clean
 * grid make a new context or conversion for each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/MapGrid.hpp"
#include "LevelTestSupport.hpp"

namespace zorv::test {
namespace {

TEST(BlockageText, MapsTheDesignNamesExactly) {
  struct Case {
    const char* design;
    const char* target;
  } cases[] = {
      {"Open", "Open"},
      {"Blocked", "Blocked"},
      {"Secret", "Open, Secret"},
      {"Locked", "Locked"},
      {"Locked Secret", "Locked, Secret"},
      {"Wizard Locked", "Locked, Wizard"},
      {"Wizard Locked Secret", "Locked, Wizard, Secret"},
      {"Locked Key 1", "Locked, Key 1"},
      {"Locked Key 8", "Locked, Key 8"},
      {"Blocked Secret", "False Door"},
      {"Locked Key 9", "????"},
      {"Locked Key 0", "????"},   // the length and last character of another row's name
      {"Xizard Locked", "????"},
      {"open", "????"},
      {"Open ", "????"},
      {"", "????"},
  };
  for (const Case& c : cases) EXPECT_EQ(blockageText(c.design), c.target) << c.design;
}

// The limit is the grid of 100 by 100 cells, not the level's own size: no size is set here and the
// default height is a single row, yet 99,99 is accepted.
TEST(ReadMapCell, CellsMustLieInsideTheGrid) {
  struct Case {
    int x, y;
    bool accepted;
  } cases[] = {{99, 99, true}, {0, 0, true}, {100, 0, false}, {0, 100, false}, {0, -1, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    LevelSource source;
    source.mapGrid = "[{\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) + ",\"zone\":6}]";
    LevelConversion conversion(designOf({source}));
    conversion.run();
    const std::string& fatal = conversion.fatal;
    EXPECT_EQ(conversion.aborted, !c.accepted) << c.x << "," << c.y;
    if (c.accepted) {
      EXPECT_EQ(conversion.ctx.level.cellGrid->at(c.x, c.y).zone, 6);
      EXPECT_EQ(conversion.ctx.level.cellGrid->at(c.x, c.y).x, c.x);
      EXPECT_EQ(fatal, "");
    } else {
      EXPECT_EQ(fatal, "Error: Cell outside map boundaries\nwhile converting level 1, line 1\n");
    }
  }
}

// The backdrop is looked up before the position is checked, the walls after it.
TEST(ReadMapCell, MessagesFollowTheReadingOrder) {
  struct Case {
    int x;
    bool aborted;
    const char* console;
  } cases[] = {
      {0, false,
       "Converting level 1\nCannot map backdrop name 'Lava'\nCannot determine wall graphic mapping for Brick\n"},
      {100, true, "Converting level 1\nCannot map backdrop name 'Lava'\nI am ConvertZORV version 1.0110\n"},
  };
  for (const Case& c : cases) {
    LevelSource source;
    // The entry names its wall first and its backdrop last, yet the backdrop message comes first,
    // so the order of messages does not depend on the order of members. With x 100 the run ends
    // between the two lookups and the wall message is missing.
    source.mapGrid = "[{\"wall_west\":\"Brick\",\"x\":" + std::to_string(c.x) + ",\"y\":0,\"backdrop\":\"Lava\"}]";
    LevelConversion conversion(designOf({source}));
    conversion.run();
    EXPECT_EQ(conversion.aborted, c.aborted) << c.x;
    EXPECT_EQ(conversion.console, c.console) << c.x;
  }
}

// The grid outlives a level: a smaller level writes what earlier levels left in its area, and
// cells beyond its size keep their data.
TEST(ReadMapCell, LaterLevelsKeepEarlierCells) {
  LevelSource first;
  first.width = first.height = 3;
  // Two cells are left for the second level to meet: (0,0) lies inside its 2 x 2 area, (2,2)
  // outside it.
  first.mapGrid = R"([{"x":0,"y":0,"zone":1,"event_id":4},{"x":2,"y":2,"zone":5}])";
  LevelSource second;
  second.id = "2";
  second.width = second.height = 2;
  second.mapGrid = R"([{"x":1,"y":1,"zone":3}])";
  LevelConversion conversion(designOf({first, second}));
  conversion.run();
  ASSERT_FALSE(conversion.aborted);
  const std::string file = conversion.file("Level002.txt");
  EXPECT_EQ(countOf(file, "\"xy\":"), 4u);
  // The second level has no entry for (0,0); zone 1 and event 4 come from the first level.
  EXPECT_NE(file.find("\"xy\":[0,0],\"backdrop\":\"0\",\n            \"zone\":\"1\",\"eventExists\":\"true\","
                      "\"comment EventID = \":\"4\""),
            std::string::npos);
  // Zone 5 sits at (2,2), which the 2 x 2 level does not write, though the grid still holds it.
  EXPECT_EQ(file.find("\"zone\":\"5\""), std::string::npos);
  EXPECT_EQ(conversion.ctx.level.cellGrid->at(2, 2).zone, 5);
  EXPECT_EQ(conversion.ctx.level.cellGrid->at(1, 1).zone, 3);
  EXPECT_EQ(conversion.ctx.level.mapWidth, 2);
}

TEST(ReadMapCell, LaterEntryWinsButKeepsAnEarlierEventId) {
  LevelSource source;
  source.mapGrid = R"([{"x":0,"y":0,"zone":1,"event_id":4,"wall_north_blockage":"Open"},
                       {"x":0,"y":0,"zone":2}])";
  LevelConversion conversion(designOf({source}));
  conversion.run();
  const MapCell& cell = conversion.ctx.level.cellGrid->at(0, 0);
  EXPECT_EQ(cell.zone, 2);
  EXPECT_EQ(cell.eventId, 4);
  // The second entry names no north blockage. The earlier "Open" is not kept, as the event id is,
  // but replaced by the text for an unknown name.
  EXPECT_EQ(cell.blockNorth, "????");
  EXPECT_EQ(cell.jsonLine, 2);
}

// Each case blocks one side of one cell of an open 3 x 3 map and names the one cell, if any,
// whose backdrop the wilderness pass sets.
TEST(ApplyOverlandBackdrops, MarksTheCellThatABlockedNeighbourSideFaces) {
  struct Case {
    const char* what;
    int x, y;
    // A pointer to member lets one table pick which of the four sides is blocked. Since y grows
    // southwards, the north side of (1,1) faces (1,0).
    CellBlock MapCell::*side;
    int markedX, markedY;  // -1: none
  } cases[] = {
      {"north side of the centre", 1, 1, &MapCell::blockNorth, 1, 0},
      {"south side of the centre", 1, 1, &MapCell::blockSouth, 1, 2},
      {"east side of the centre", 1, 1, &MapCell::blockEast, 2, 1},
      {"west side of the centre", 1, 1, &MapCell::blockWest, 0, 1},
      {"north edge", 0, 0, &MapCell::blockNorth, -1, -1},
      {"east edge", 2, 1, &MapCell::blockEast, -1, -1},
      {"cell beyond the map", 3, 0, &MapCell::blockWest, -1, -1},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    ctx.level.mapWidth = ctx.level.mapHeight = 3;
    // One row and one column more than the 3 x 3 map are filled, so that the last case can block
    // the west side of (3,0). That side faces (2,0) inside the map, which must still stay unmarked
    // because the blocked cell itself lies outside.
    for (int x = 0; x < 4; ++x) {
      for (int y = 0; y < 4; ++y) {
        MapCell& cell = ctx.level.cellGrid->at(x, y);
        cell.backdrop = "0";
        cell.blockNorth = cell.blockEast = cell.blockSouth = cell.blockWest = "Open";
      }
    }
    ctx.level.cellGrid->at(c.x, c.y).*c.side = "Locked";
    applyOverlandBackdrops(ctx);
    for (int x = 0; x < 4; ++x) {
      for (int y = 0; y < 4; ++y) {
        const bool marked = x == c.markedX && y == c.markedY;
        // Checking all 16 cells also shows that nothing besides the marked cell changes, the
        // blocked cell included.
        EXPECT_EQ(ctx.level.cellGrid->at(x, y).backdrop, marked ? "1" : "0") << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(ApplyOverlandBackdrops, OnlyOverlandLevelsArePassed) {
  for (int overland : {0, 1}) {
    LevelSource source;
    source.width = 2;
    source.overland = overland;
    source.mapGrid = R"([
      {"x":0,"y":0,"wall_north_blockage":"Open","wall_east_blockage":"Blocked","wall_south_blockage":"Open","wall_west_blockage":"Open"},
      {"x":1,"y":0,"wall_north_blockage":"Open","wall_east_blockage":"Open","wall_south_blockage":"Open","wall_west_blockage":"Open"}])";
    LevelConversion conversion(designOf({source}));
    conversion.run();
    const std::string file = conversion.file("Level001.txt");
    const std::string expected = overland ? "1" : "0";
    // Two cells with four sides each write eight backgrounds. On an overland level the blocked
    // east side of (0,0) sets the backdrop of (1,0) to "1", so four sides hold "1"; otherwise all
    // eight hold "0".
    EXPECT_EQ(countOf(file, "\"background\":\"" + expected + "\""), overland ? 4u : 8u) << overland;
    EXPECT_EQ(conversion.ctx.level.cellGrid->at(1, 0).backdrop, expected);
    EXPECT_EQ(conversion.ctx.level.cellGrid->at(0, 0).backdrop, "0");
  }
}

TEST(WriteMapGrid, LaysOutEachCellOnSevenLines) {
  RunContext ctx;
  ctx.level.mapWidth = 2;
  ctx.level.mapHeight = 1;
  MapCell& cell = ctx.level.cellGrid->at(0, 0);
  // The cell's own x and y, 3 and 4, differ from its place (0,0) on purpose: the writer must print
  // what the cell holds, not the loop's position. The second cell keeps its defaults, so it prints
  // [0,0] and leaves out the backdrop and the event id comment.
  cell = MapCell{3, 4, 57, 5, "1", 2, 2, "Open", 1, "Blocked", 1, "Open", 3, "Locked, Key 1"};
  // The two enclosing objects set the nesting depth, and with it the indentation in the expected
  // text.
  const std::string out = writeJson([&](JWriter& w) {
    w.openObject();
    w.beginObject("levelData");
    writeMapGrid(ctx, w);
    w.endObject();
    w.endObject();
  });
  EXPECT_EQ(out,
            "{\n"
            "   \"levelData\":{\n"
            "      \"map_grid\":[\n"
            "         {\"comment ZORV json line number = \":\"57\",\"xy\":[3,4],\"backdrop\":\"1\",\n"
            "            \"zone\":\"2\",\"eventExists\":\"true\",\"comment EventID = \":\"5\",\n"
            "            \"N\":{\"wall\":\"2\",\"block\":\"Open\",\"background\":\"1\"},\n"
            "            \"E\":{\"wall\":\"1\",\"block\":\"Blocked\",\"background\":\"1\"},\n"
            "            \"S\":{\"wall\":\"1\",\"block\":\"Open\",\"background\":\"1\"},\n"
            "            \"W\":{\"wall\":\"3\",\"block\":\"Locked, Key 1\",\"background\":\"1\"}\n"
            "         },\n"
            "         {\"comment ZORV json line number = \":\"0\",\"xy\":[0,0],\n"
            "            \"zone\":\"0\",\"eventExists\":\"false\",\n"
            "            \"N\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "            \"E\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "            \"S\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"},\n"
            "            \"W\":{\"wall\":\"0\",\"block\":\"\",\"background\":\"\"}\n"
            "         }\n"
            "      ]\n"
            "   }\n"
            "}");
}

}  // namespace
}  // namespace zorv::test
