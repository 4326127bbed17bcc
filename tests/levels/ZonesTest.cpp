/*
 * Checks the parts of a level file that deal with zones, entry points, step events and rest
 * settings. Each test parses a small JSON text, takes a cursor on it and hands that to one reader
 * or writer. Writers run through writeMember, which supplies the root object and collects console
 * messages, so a test can compare both the exact output and what was reported. Rest settings are
 * read separately from the zones and passed to writeZones, which looks them up by zone id.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/Zones.hpp"
#include "LevelTestSupport.hpp"

namespace zorv::test {
namespace {


// Runs body inside a root object; the console text goes to console.
template <typename Body>
std::string writeMember(std::string& console, Body body) {
  // The capture has to exist before body runs, or its messages would miss the returned text; it is
  // emptied only once the output is complete.
  ConsoleCapture capture;
  std::string out = writeJson([&](JWriter& w) {
    w.openObject();
    body(w);
    w.endObject();
  });
  console = capture.takeConsole();
  return out;
}

// Only the first letter of a facing changes, so "1st" and an empty facing stay as they are. A
// missing id, x or y becomes 0 without a message. The entries are also stored in level, with the
// capitalised facing.
TEST(WriteEntryPoints, OneLineEachAndFacingCapitalised) {
  ParsedJson json(R"({"entry_points":[
    {"id":1,"facing":"west","x":4,"y":5},
    {"facing":"","x":1},
    {"id":3,"facing":"North","y":2},
    {"id":4,"facing":"1st"}]})");
  JReader config = json.cursor();
  LevelEntry level{7, {}};
  std::string console;
  const std::string out = writeMember(console, [&](JWriter& w) { writeEntryPoints(config, w, level); });
  EXPECT_EQ(out,
            "{\n"
            "   \"entryPoints\":[\n"
            "      {\"index\":\"1\",\"facing\":\"West\",\"xy\":[4,5]},\n"
            "      {\"index\":\"0\",\"facing\":\"\",\"xy\":[1,0]},\n"
            "      {\"index\":\"3\",\"facing\":\"North\",\"xy\":[0,2]},\n"
            "      {\"index\":\"4\",\"facing\":\"1st\",\"xy\":[0,0]}\n"
            "   ]\n"
            "}");
  EXPECT_EQ(console, "");
  ASSERT_EQ(level.entryPoints.size(), 4u);
  EXPECT_EQ(level.entryPoints[0].facing, "West");
  EXPECT_EQ(level.entryPoints[0].x, 4);
  EXPECT_EQ(level.entryPoints[0].y, 5);
  EXPECT_EQ(level.entryPoints[1].id, 0);
  EXPECT_EQ(level.entryPoints[2].id, 3);
}

TEST(WriteEntryPoints, MissingListIsReportedAndEmpty) {
  ParsedJson json("{\n\"zones\":[]}");
  JReader config = json.cursor();
  LevelEntry level;
  std::string console;
  const std::string out = writeMember(console, [&](JWriter& w) { writeEntryPoints(config, w, level); });
  EXPECT_EQ(out, "{\n   \"entryPoints\":[]\n}");
  EXPECT_EQ(console, "Cannot find data named entry_points\n   Error occurred at line number 1\n\n");
  EXPECT_TRUE(level.entryPoints.empty());
}

// Returns the restEvent object of the zone at zoneIndex, counted in output order from 0, without
// its closing brace. Extra zones count too, so with an empty list index 0 is the first extra zone.
// The index must name a zone that was written, or substr throws.
std::string restEventOf(const std::string& zones, const ZoneRestSettings& rest, int zoneIndex) {
  ParsedJson json("{\"zones\":" + zones + "}");
  JReader config = json.cursor();
  RunContext ctx;
  std::string console;
  const std::string out = writeMember(console, [&](JWriter& w) { writeZones(ctx, config, w, rest, ZoneArt{}); });
  size_t at = 0;
  // The brace in the search text tells the object from the member of the same name inside it.
  // Starting at 1 skips nothing, because the output begins with the root's brace.
  for (int i = 0; i <= zoneIndex; ++i) at = out.find("\"restEvent\":{", at + 1);
  return out.substr(at, out.find('}', at) - at);
}

// Builds the text restEventOf should return. It ends with the line break and nine blanks that come
// before the closing brace, since restEventOf cuts there.
std::string restEvent(int allow, int event, int chance, int every, int prev) {
  const std::string in = "\n            ";
  return "\"restEvent\":{" + in + "\"allowResting\":\"" + std::to_string(allow) + "\"," + in + "\"restEvent\":\"" +
         std::to_string(event) + "\"," + in + "\"chance\":\"" + std::to_string(chance) + "\"," + in +
         "\"everyMin\":\"" + std::to_string(every) + "\"," + in + "\"prevMinChecked\":\"" + std::to_string(prev) +
         "\"\n         ";
}

TEST(WriteZones, RestEventComesFromTheFirstSettingOfTheZone) {
  // The values are chance, event, zone id, minute interval and resting allowed. Zone 3 appears
  // twice and must take the first setting, with chance 10 and event 5. Zone 9 has a setting that
  // the extra zone 9 must ignore. A setting that is found gives prevMinChecked 9, even when its
  // other values are zeros; without one, resting is allowed and the rest is 0.
  const ZoneRestSettings rest = {{10, 5, 3, 30, 0}, {50, 6, 3, 60, 1}, {0, 0, 4, 0, 0}, {1, 2, 9, 3, 1}};
  struct Case {
    const char* what;
    const char* zones;
    int zoneIndex;
    std::string expected;
  } cases[] = {
      {"first of two settings", R"([{"id":3}])", 0, restEvent(0, 5, 10, 30, 9)},
      {"setting of zeros still marks it checked", R"([{"id":4}])", 0, restEvent(0, 0, 0, 0, 9)},
      {"zone without a setting", R"([{"id":2}])", 0, restEvent(1, 0, 0, 0, 0)},
      {"extra zone never looks", R"([])", 0, restEvent(1, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(restEventOf(c.zones, rest, c.zoneIndex), c.expected) << c.what;
}

// The extra zones do not depend on the ids in the list: a design that already has 9 and 16 gets
// both ids twice.
TEST(WriteZones, ExtraZonesNineToSixteenAlwaysFollow) {
  struct Case {
    const char* zones;
    std::vector<int> ids;
  } cases[] = {
      {R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7},{"id":8}])",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {R"([{"id":9},{"id":16}])", {9, 16, 9, 10, 11, 12, 13, 14, 15, 16}},
      {R"([])", {9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    ParsedJson json(std::string("{\"zones\":") + c.zones + "}");
    JReader config = json.cursor();
    RunContext ctx;
    std::string console;
    const std::string out = writeMember(console, [&](JWriter& w) { writeZones(ctx, config, w, {}, ZoneArt{}); });
    std::vector<int> ids;
    for (size_t at = out.find("\"id\":\""); at != std::string::npos; at = out.find("\"id\":\"", at + 1)) {
      // The search text is six characters long, so the number starts at offset 6, and stoi stops
      // at the closing quote.
      ids.push_back(std::stoi(out.substr(at + 6)));
    }
    EXPECT_EQ(ids, c.ids) << c.zones;
    // Extra zones write the name before the message, while listed zones write the message first.
    // The count therefore stays 1 even when the design lists a zone 9 of its own.
    EXPECT_EQ(countOf(out, "\"zoneName\":\"Zone 9\",\n         \"zoneMsg\":\"\""), 1u) << c.zones;
  }
}

TEST(WriteZones, NamesAndPictures) {
  ParsedJson json(R"({"zones":[{"id":4,"message":"Dark","name":""},{"id":5,"name":"Hall"}]})");
  RunContext ctx;
  // The map knows chest.png but not camp.png. The mapped picture is written under its new name;
  // the unmapped one keeps its name and is reported once for each of the two listed zones.
  loadArtMapText(ctx, "\"chest.png\" \"pic_chest.png\"\n");
  struct Case {
    const char* camp;
    const char* treasure;
    const char* console;
    size_t campArt;
    size_t treasureArt;
  } cases[] = {
      {"", "", "", 0, 0},
      {"", "chest.png", "", 0, 2},
      {"camp.png", "",
       "Unable to map graphic for picture 'camp.png'\nUnable to map graphic for picture 'camp.png'\n", 2, 0},
  };
  for (const Case& c : cases) {
    JReader config = json.cursor();
    std::string console;
    const ZoneArt art{"dungeon_Rock.png", "wilderness_River.png", c.camp, c.treasure};
    const std::string out = writeMember(console, [&](JWriter& w) { writeZones(ctx, config, w, {}, art); });
    EXPECT_EQ(console, c.console);
    // Camp and treasure pictures appear only in the two listed zones, but the combat art goes to
    // all ten, the eight extra ones included. Its file names are written as given, with no message
    // although the art map lacks them.
    EXPECT_EQ(countOf(out, "\"campArt\":{"), c.campArt);
    EXPECT_EQ(countOf(out, "\"treasurePicture\":{"), c.treasureArt);
    EXPECT_EQ(countOf(out, "\"filename\":\"pic_chest.png\""), c.treasureArt);
    EXPECT_EQ(countOf(out, "\"filename\":\"camp.png\""), c.campArt);
    EXPECT_NE(out.find("\"zoneMsg\":\"Dark\",\n         \"zoneName\":\"Zone 4\""), std::string::npos);
    EXPECT_NE(out.find("\"zoneMsg\":\"\",\n         \"zoneName\":\"Hall\""), std::string::npos);
    EXPECT_EQ(countOf(out, "\"indoorCombatArt\":\"dungeon_Rock.png\",\n         "
                           "\"outdoorCombatArt\":\"wilderness_River.png\""),
              10u);
  }
}

// Member enabled_zone_N fills position N - 1, so zone 2 lands second and zone 16 last, with 0 in
// the gaps. The number itself is kept, not reduced to a flag: 3 stays 3, "-1" gives -1 and "12abc"
// gives its leading 12. The id, event and steps are copied as text, empty when missing.
TEST(WriteStepEvents, TriggersHoldSixteenZonesWithGaps) {
  ParsedJson json(R"({"step_events":[
    {"id":"2","event_id":"7","num_steps":"5","enabled_zone_2":1,"enabled_zone_16":3},
    {"id":"x1","enabled_zone_1":"-1","enabled_zone_9":"12abc"}]})");
  JReader config = json.cursor();
  std::string console;
  const std::string out = writeMember(console, [&](JWriter& w) { writeStepEvents(config, w); });
  EXPECT_EQ(out,
            "{\n"
            "   \"stepEvents\":[\n"
            "      {\n"
            "         \"id\":\"2\",\n"
            "         \"event\":\"7\",\n"
            "         \"steps\":\"5\",\n"
            "         \"triggers\":[0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,3]\n"
            "      },\n"
            "      {\n"
            "         \"id\":\"x1\",\n"
            "         \"event\":\"\",\n"
            "         \"steps\":\"\",\n"
            "         \"triggers\":[-1,0,0,0,0,0,0,0,12,0,0,0,0,0,0,0]\n"
            "      }\n"
            "   ]\n"
            "}");
  EXPECT_EQ(console, "");
}

TEST(ReadZoneRestSettings, ReadsEveryElementInOrder) {
  ParsedJson json(R"({"rest_events":[
    {"encounter_percent_chance":10,"event_id":5,"id":3,"minute_interval":30,"resting_allowed":1},
    {"id":4}]})");
  JReader config = json.cursor();
  const ZoneRestSettings rest = readZoneRestSettings(config);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].chance, 10);
  EXPECT_EQ(rest[0].restEvent, 5);
  EXPECT_EQ(rest[0].zoneId, 3);
  EXPECT_EQ(rest[0].minuteInterval, 30);
  EXPECT_EQ(rest[0].restingAllowed, 1);
  EXPECT_EQ(rest[1].zoneId, 4);
  // Members the second element lacks read as 0 and cause no error.
  EXPECT_EQ(rest[1].chance, 0);
  EXPECT_EQ(json.errors(), "");
}

}  // namespace
}  // namespace zorv::test
