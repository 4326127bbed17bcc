#include <gtest/gtest.h>

#include <cstdint>

#include "events/EventRecord.hpp"
#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

// The header of the first event of json read and written as a Camp's, inside a root object.
std::string campHeader(const std::string& json) {
  ParsedJson parsed(json);
  JReader cursor = firstEvent(parsed);
  cursor.optional = true;
  RunContext ctx;
  EventRecord record;
  record.readHeader(ctx, cursor, CampEvent);
  return writeJson([&](JWriter& w) {
    w.openObject();
    record.writeHeader(ctx, w);
    w.endObject();
  });
}

TEST(EventPosition, LastColumnWinsAndFirstRowWithinIt) {
  RunContext ctx;
  ctx.level.mapWidth = 10;
  ctx.level.mapHeight = 10;
  placeEvent(ctx, 2, 7, 5);
  placeEvent(ctx, 5, 3, 5);
  placeEvent(ctx, 5, 1, 5);
  placeEvent(ctx, 9, 9, 6);
  EventPosition p = findEventPosition(ctx, 5);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 1);
  p = findEventPosition(ctx, 6);
  EXPECT_EQ(p.x, 9);
  EXPECT_EQ(p.y, 9);
  p = findEventPosition(ctx, 8);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
}

TEST(EventPosition, OnlyTheCurrentMapSizeIsSearched) {
  struct Case {
    int32_t width, height, x, y;
  } cases[] = {{0, 10, -1, -1}, {10, 0, -1, -1}, {4, 4, -1, -1}, {5, 5, 4, 4}, {100, 100, 4, 4}};
  for (const Case& c : cases) {
    RunContext ctx;
    ctx.level.mapWidth = c.width;
    ctx.level.mapHeight = c.height;
    placeEvent(ctx, 4, 4, 3);
    EventPosition p = findEventPosition(ctx, 3);
    EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height;
  }
}

TEST(EventPosition, TheLevelIndexPicksTheSameCellsAsTheScan) {
  RunContext ctx;
  ctx.level.mapWidth = 37;
  ctx.level.mapHeight = 23;
  // Small ids (0 included) and ids on and past the edges of the small ones' table.
  const int32_t farIds[] = {-7, 4095, 4096, 70000, INT32_MIN, INT32_MAX, -1, 65536};
  const int32_t farCount = static_cast<int32_t>(sizeof farIds / sizeof farIds[0]);
  uint32_t seed = 12345;
  for (int32_t x = 0; x < 100; ++x) {
    for (int32_t y = 0; y < 100; ++y) {
      seed = seed * 1103515245u + 12345u;
      const auto pick = static_cast<int32_t>((seed >> 16) % (40 + farCount));  // ids repeat
      placeEvent(ctx, x, y, pick < 40 ? pick : farIds[pick - 40]);
    }
  }
  std::vector<int32_t> ids(farIds, farIds + farCount);
  for (int32_t id = -2; id <= 41; ++id) ids.push_back(id);
  ids.push_back(4094);
  std::vector<EventPosition> scanned;
  for (int32_t id : ids) scanned.push_back(findEventPosition(ctx, id));
  indexEventPositions(ctx);
  for (size_t i = 0; i < ids.size(); ++i) {
    EventPosition p = findEventPosition(ctx, ids[i]);
    EXPECT_EQ(p.x, scanned[i].x) << ids[i];
    EXPECT_EQ(p.y, scanned[i].y) << ids[i];
  }
}

// Every conditional member of "general" at once, with the layout of a real level file.
TEST(EventHeader, EveryMemberInOrderAtLevelDepth) {
  RunContext ctx;
  ctx.level.mapWidth = 10;
  ctx.level.mapHeight = 10;
  placeEvent(ctx, 3, 4, 7);
  ctx.design.artMap.rows = {{"treasure.png", "pic_treasure.png"}, {"big.png", "pic_big.png"}};
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"7","type":"Give Treasure","do_only_once":"true",
  "chained_event_follow":"if does not happen","chained_event_id":"12",
  "trigger":"random percentage","trigger_data":"35",
  "spellClass":"2","spellLevel":"3","vrixData":"fn()",
  "text":"Hello","text2":"Second","text3":"Third","timer":"8589934592",
  "picture2":{"picType":["BigPicDib"],"filename":"big.png","allowCentering":"true"},
  "details":{"picture":"treasure.png"}}
]})~");
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "general":{"json Line Number":"2",
               "eventType":"Give Treasure",
               "eventID":"7",
               "xy":[3,4],
               "control":{
                  "onceOnly":"1",
                  "chainTrigger":"If Event does not happen",
                  "eventTrigger":"Random Chance",
                  "spellClass":"2",
                  "spellLevel":"3",
                  "vrixData":"fn()",
                  "chance":"35",
                  "facing":"Any/All Side(s)"
               },
               "picture1":{
                  "picType":[SmallPicDib],
                  "filename":"pic_treasure.png",
                  "timeDelay":"0",
                  "numFrame":"0",
                  "width":"0",
                  "height":"0",
                  "flags":"4",
                  "maxLoops":"1",
                  "style":"0",
                  "allowCentering":"true",
                  "useAlpha":"false",
                  "alpha":"0"
               },
               "picture2":{
                  "picType":[BigPicDib],
                  "filename":"pic_big.png",
                  "timeDelay":"0",
                  "numFrame":"0",
                  "width":"0",
                  "height":"0",
                  "flags":"4",
                  "maxLoops":"1",
                  "style":"0",
                  "allowCentering":"true",
                  "useAlpha":"false",
                  "alpha":"0"
               },
               "text":"Hello",
               "text2":"Second",
               "text3":"Third",
               "chainEventNotHappen":"12",
               "timer":"8589934592"
            },
            "particular":{
               "money":{
                  "gems":[],
                  "jewels":[]
               },
               "silentGiveToActiveChar":"false",
               "items":[]
            }
         })~"));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

// The chain id lands in one member only, chosen by the trigger's chain condition.
TEST(EventHeader, ChainRuleByCondition) {
  struct Case {
    const char* follow;  // nullptr: no "chained_event_follow"
    int32_t happen, notHappen;
  } cases[] = {
      {"always", 12, 0}, {"if happens", 12, 0}, {"if does not happen", 0, 12},
      {nullptr, 12, 0},  {"If Happens", 12, 0},
  };
  for (const Case& c : cases) {
    std::string json = R"~({"events":[{"trigger":"always","chained_event_id":"12")~";
    if (c.follow) json += std::string(R"~(,"chained_event_follow":")~") + c.follow + "\"";
    json += "}]}";
    ParsedJson parsed(json);
    JReader cursor = firstEvent(parsed);
    cursor.optional = true;
    RunContext ctx;
    EventRecord record;
    ConsoleCapture capture;
    record.readHeader(ctx, cursor, CampEvent);
    EXPECT_EQ(record.chainEventHappen, c.happen) << json;
    EXPECT_EQ(record.chainEventNotHappen, c.notHappen) << json;
  }
}

TEST(EventHeader, TimerIsSixtyFourBitAndLeftOutWhenZero) {
  struct Case {
    const char* timer;  // nullptr: no "timer"
    const char* written;
  } cases[] = {{nullptr, nullptr}, {"0", nullptr}, {"600", "600"}, {"8589934592", "8589934592"},
               {"-4294967297", "-4294967297"}};
  for (const Case& c : cases) {
    std::string json = R"~({"events":[{"trigger":"always","id":"3")~";
    if (c.timer) json += std::string(R"~(,"timer":")~") + c.timer + "\"";
    json += "}]}";
    const std::string out = campHeader(json);
    const std::string head =
        "{\n"
        "   \"general\":{\"json Line Number\":\"1\",\n"
        "      \"eventType\":\"Camp\",\n"
        "      \"eventID\":\"3\",\n"
        "      \"xy\":[-1,-1],\n"
        "      \"control\":{\n"
        "         \"facing\":\"Any/All Side(s)\"\n"
        "      }";
    std::string expected = head;
    if (c.written) expected += std::string(",\n      \"timer\":\"") + c.written + "\"";
    expected += "\n   }\n}";
    EXPECT_EQ(out, expected) << json;
  }
}

// The id and the chain ids are written as unsigned 32-bit numbers.
TEST(EventHeader, IdAndChainIdsAreWrittenUnsigned) {
  struct Case {
    const char* follow;
    const char* chainMember;
  } cases[] = {{"always", "chainEventHappen"}, {"if does not happen", "chainEventNotHappen"}};
  for (const Case& c : cases) {
    const std::string json = std::string(R"~({"events":[{"trigger":"always","id":"-3","chained_event_id":"-2",)~") +
                             R"~("chained_event_follow":")~" + c.follow + "\"}]}";
    const std::string out = campHeader(json);
    const std::string chainTrigger =
        std::string(c.follow) == "always" ? "" : "         \"chainTrigger\":\"If Event does not happen\",\n";
    EXPECT_EQ(out, "{\n"
                   "   \"general\":{\"json Line Number\":\"1\",\n"
                   "      \"eventType\":\"Camp\",\n"
                   "      \"eventID\":\"4294967293\",\n"
                   "      \"xy\":[-1,-1],\n"
                   "      \"control\":{\n" +
                       chainTrigger +
                       "         \"facing\":\"Any/All Side(s)\"\n"
                       "      },\n"
                       "      \"" + c.chainMember + "\":\"4294967294\"\n"
                       "   }\n"
                       "}")
        << json;
  }
}

// Counted over every element of "events", whether or not the element converts.
TEST(NextEventId, OneAboveTheLargestIdOfTheLevel) {
  struct Case {
    const char* level;
    int32_t next;
  } cases[] = {
      {R"~({"events":[{"id":"3","type":"x"},{"id":"9"},{"id":"4"}]})~", 10},
      {R"~({"events":[]})~", 1},
      {R"~({"events":[{"id":"0"},{"type":"x"}]})~", 1},
      {R"~({"events":[{"id":"-5"},{"id":"1"}]})~", 2},
      // A 32-bit two's-complement counter: past the largest id it wraps, and the scan goes on.
      {R"~({"events":[{"id":"2147483647"}]})~", INT32_MIN},
      {R"~({"events":[{"id":"2147483647"},{"id":"-7"}]})~", -6},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    ctx.level.nextEventId = 77;
    runLevelEvents(ctx, c.level);
    EXPECT_EQ(ctx.level.nextEventId, c.next) << c.level;
  }
}

}  // namespace
}  // namespace zorv::test
