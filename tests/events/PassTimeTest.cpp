/*
 * Checks that a Pass Time event is written in the full level file layout and that its numbers wrap
 * at one byte. The first test spells out the whole element, including line number and map
 * position, where the second builds its expectation from the fixture's helpers and covers wrapping
 * and missing keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

// The example event of the level file layout: id 12 on input line 57, standing in cell (3, 4).
TEST(PassTimeTest, WritesTheLevelFileExample) {
  RunContext ctx;
  ctx.level.mapWidth = 10;
  ctx.level.mapHeight = 10;
  // The position in the output comes from this map cell, as the event object itself gives only the
  // id.
  placeEvent(ctx, 3, 4, 12);
  const std::string level = "{\"events\":[" + std::string(56, '\n') +
                            "{\"id\":\"12\",\"type\":\"Pass Time\",\"trigger\":\"always\",\"text\":\"Hello\","
                            "\"details\":{\"days\":\"0\",\"hours\":\"8\",\"minutes\":\"30\"}}]}";
  EventRun run = runLevelEvents(ctx, level);
  EXPECT_EQ(run.output, levelFile(R"x(
         {
            "general":{"json Line Number":"57",
               "eventType":"Pass Time",
               "eventID":"12",
               "xy":[3,4],
               "control":{
                  "facing":"Any/All Side(s)"
               },
               "text":"Hello"
            },
            "particular":{
               "days":"0",
               "hours":"8",
               "minutes":"30",
               "allowStop":"false",
               "setTime":"false",
               "passSilent":"false"
            }
         })x"));
  // "text" is read from "details" too, and reported there.
  EXPECT_EQ(run.errors, missing("text", 57));
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(PassTimeTest, KeepsTheLowEightBitsAndReportsEveryKey) {
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Pass Time", "\"days\":\"256\",\"hours\":\"300\",\"minutes\":\"-1\",\"text\":\"Later\""));
  // Only the low eight bits are kept, with no error: 256 gives 0, 300 gives 44 and -1 gives 255.
  EXPECT_EQ(run.output, levelFile(element("Pass Time", textMember("text", "Later"),
                                          members({"\"days\":\"0\"", "\"hours\":\"44\"", "\"minutes\":\"255\"",
                                                   "\"allowStop\":\"false\"", "\"setTime\":\"false\"",
                                                   "\"passSilent\":\"false\""}))));
  EXPECT_EQ(run.errors, "");

  run = runLevelEvents(ctx, oneEventLevel("Pass Time", ""));
  // The text is required in "details" like the three times, but "allowStop", "setTime" and
  // "passSilent" are not reported.
  EXPECT_EQ(run.errors, missing("days", 3) + missing("hours", 3) + missing("minutes", 3) + missing("text", 3));
}

}  // namespace
}  // namespace zorv::test::eventsA
