/*
 * Checks how a Chain event turns its trigger and its chained event ids into output. Levels that
 * need keys on the event object itself are built by a local helper and converted in one shared
 * context; the control block is then compared, whole or as a fragment. The trigger test covers
 * conditions in trigger_data that override the named trigger, and the last test covers the id
 * written in the particular part.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

// A level whose only event, id 5, stands on line 2 with its "details" on line 3.
std::string chainLevel(std::string_view type, std::string_view eventKeys, std::string_view details) {
  return "{\"events\":[\n{\"id\":\"5\",\"type\":\"" + std::string(type) + "\"" + std::string(eventKeys) +
         ",\n\"details\":{" + std::string(details) + "}}\n]}";
}

TEST(ChainTest, SpecialConditionReplacesTheTrigger) {
  RunContext ctx;
  // The same key name is used at two levels with different results: 9 on the event object becomes
  // chainEventHappen, while 12 in the details becomes chain. Distinct numbers show that neither is
  // taken for the other.
  EventRun run = runLevelEvents(
      ctx, chainLevel("Chain", ",\"trigger\":\"night time\",\"trigger_data\":\"special key 4\",\"chained_event_id\":\"9\"",
                      "\"chained_event_id\":\"12\""));
  EXPECT_EQ(run.output, levelFile(R"x(
         {
            "general":{"json Line Number":"2",
               "eventType":"Chain",
               "eventID":"5",
               "xy":[-1,-1],
               "control":{
                  "eventTrigger":"Party has Special Key",
                  "facing":"Any/All Side(s)",
                  "specialKey":"4"
               },
               "chainEventHappen":"9"
            },
            "particular":{
               "chain":"12"
            }
         })x"));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  struct Case {
    const char* trigger;
    const char* data;  // nullptr: no "trigger_data"
    const char* control;
  };
  // The member order differs by condition: a quest number stands before the facing, a key or item
  // number after it. Extra spaces and a plus sign are accepted, so "special key  +7" gives 7. The
  // condition word is case-sensitive, so "Special key 4" leaves the trigger at Nighttime.
  const Case cases[] = {
      {"night time", "special item 5",
       "\"eventTrigger\":\"Party has Special Item\",\n                  \"facing\":\"Any/All Side(s)\",\n"
       "                  \"specialItem\":\"5\"\n"},
      {"night time", "special quest 2",
       "\"eventTrigger\":\"Quest in Progress\",\n                  \"quest\":\"2\",\n"
       "                  \"facing\":\"Any/All Side(s)\"\n"},
      {"always", "special key  +7", "\"eventTrigger\":\"Party has Special Key\",\n"
                                   "                  \"facing\":\"Any/All Side(s)\",\n                  \"specialKey\":\"7\"\n"},
      // The header has already taken the key from the same text.
      {"party has special item", "special key 3",
       "\"eventTrigger\":\"Party has Special Key\",\n                  \"facing\":\"Any/All Side(s)\",\n"
       "                  \"specialKey\":\"3\"\n"},
      // A condition without a number names no key.
      {"night time", "special key",
       "\"eventTrigger\":\"Party has Special Key\",\n                  \"facing\":\"Any/All Side(s)\"\n"},
      // Numbers beyond 32 bits: saturated at the 64-bit range, then the low 32 bits.
      {"night time", "special item 100000000000",
       "\"eventTrigger\":\"Party has Special Item\",\n                  \"facing\":\"Any/All Side(s)\",\n"
       "                  \"specialItem\":\"1215752192\"\n"},
      {"night time", "special quest 4294967302",
       "\"eventTrigger\":\"Quest in Progress\",\n                  \"quest\":\"6\",\n"
       "                  \"facing\":\"Any/All Side(s)\"\n"},
      {"night time", "Special key 4", "\"eventTrigger\":\"Nighttime\",\n                  \"facing\":\"Any/All Side(s)\"\n"},
      {"night time", nullptr, "\"eventTrigger\":\"Nighttime\",\n                  \"facing\":\"Any/All Side(s)\"\n"},
  };
  for (const Case& c : cases) {
    std::string keys = std::string(",\"trigger\":\"") + c.trigger + "\"";
    if (c.data) keys += std::string(",\"trigger_data\":\"") + c.data + "\"";
    run = runLevelEvents(ctx, chainLevel("Chain", keys, ""));
    // The fragment runs from the opening brace of the control block to its closing one, so a
    // leftover member, such as a specialItem beside the specialKey, fails the case.
    EXPECT_TRUE(contains(run.output, std::string("\"control\":{\n                  ") + c.control +
                                         "               }\n"))
        << c.trigger << " / " << (c.data ? c.data : "none");
    EXPECT_EQ(run.errors, "");
  }
}

TEST(ChainTest, ChainIsAlwaysWrittenAndUnsigned) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Chain", ""));
  EXPECT_EQ(run.output, levelFile(element("Chain", "", members({"\"chain\":\"0\""}))));
  EXPECT_EQ(run.errors, "");

  // A negative id wraps to 32 unsigned bits: 4294967296 - 5 = 4294967291.
  run = runLevelEvents(ctx, oneEventLevel("Chain", "\"chained_event_id\":\"-5\""));
  EXPECT_EQ(particularOf(run.output), "\n            \"particular\":{" + members({"\"chain\":\"4294967291\""}) +
                                          "\n            }");
}

}  // namespace
}  // namespace zorv::test::eventsA
