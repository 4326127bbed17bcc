/*
 * Feeds small hand-written level texts to the event conversion and compares the written level text
 * and the reported errors with exact expectations, covering chain, random, guided tour and rest
 * events. A test builds its JSON with chainLevel or a fixture helper, passes it with a RunContext
 * to runLevelEvents, and checks the output and errors of the returned EventRun. Line breaks inside
 * the inputs matter, because the reports and the "json Line Number" member carry line numbers of
 * the input. Several tests reuse one context for further runs, and their expectations cover the
 * latest run alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

// A level whose only event, id 5, stands on line 2 with its "details" on line 3.
std::string chainLevel(std::string_view type, std::string_view eventKeys, std::string_view details) {
  // eventKeys is pasted directly after the type value, so it must be empty or bring its own
  // leading comma. details goes between braces that are added here, so it is a bare member list
  // and may be empty.
  return "{\"events\":[\n{\"id\":\"5\",\"type\":\"" + std::string(type) + "\"" + std::string(eventKeys) +
         ",\n\"details\":{" + std::string(details) + "}}\n]}";
}

// Two keys named "chained_event_id" are told apart by where they stand: the 9 on the event becomes
// "chainEventHappen" in the general part, the 12 inside "details" becomes "chain" in the
// particular part. The trigger "night time" leaves no trace, since "special key 4" in the trigger
// data takes its place.
TEST(ChainTest, SpecialConditionReplacesTheTrigger) {
  RunContext ctx;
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

  // One row gives the trigger and its data, and in control the complete expected body of the
  // "control" object. That text starts after the first indentation and must end with a line break,
  // because the check adds what stands around it.
  struct Case {
    const char* trigger;
    const char* data;  // nullptr: no "trigger_data"
    const char* control;
  };
  // The position of the members is part of the expectation: "quest" comes before "facing", while
  // "specialKey" and "specialItem" follow it. For the large numbers, 100000000000 - 23 *
  // 4294967296 = 1215752192 and 4294967302 - 4294967296 = 6. The prefix is matched with its case,
  // so "Special key 4" leaves the night trigger in force.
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
    // The searched text runs from the opening brace of "control" to its closing one, so a leftover
    // or additional member makes the match fail, not just a wrong value.
    EXPECT_TRUE(contains(run.output, std::string("\"control\":{\n                  ") + c.control +
                                         "               }\n"))
        << c.trigger << " / " << (c.data ? c.data : "none");
    EXPECT_EQ(run.errors, "");
  }
}

TEST(ChainTest, ChainIsAlwaysWrittenAndUnsigned) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Chain", ""));
  // A missing chain id is written as 0 and is not reported, unlike the missing keys of the tour
  // and rest events below.
  EXPECT_EQ(run.output, levelFile(element("Chain", "", members({"\"chain\":\"0\""}))));
  EXPECT_EQ(run.errors, "");

  run = runLevelEvents(ctx, oneEventLevel("Chain", "\"chained_event_id\":\"-5\""));
  // A negative id comes out as its unsigned 32-bit value: 4294967296 - 5 = 4294967291.
  EXPECT_EQ(particularOf(run.output), "\n            \"particular\":{" + members({"\"chain\":\"4294967291\""}) +
                                          "\n            }");
}

TEST(RandomEventTest, EachSlotTakesTheNextPossibleChain) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Random",
                                                   "\n\"possibleChain\":{\"chain\":\"7\",\"chance\":\"25\"},"
                                                   "\n\"possibleChain\":{\"chain\":\"8\",\"chance\":\"0\"},"
                                                   "\n\"possibleChain\":{\"chain\":\"0\",\"chance\":\"50\"},"
                                                   "\n\"other\":\"x\","
                                                   "\n\"possibleChain\":{\"chain\":\"-1\",\"chance\":\"300\"},"
                                                   "\n\"possibleChain\":{\"chance\":\"10\"},"
                                                   "\n\"possibleChain\":\"12\","
                                                   "\n\"possibleChain\":{\"chain\":\"9\",\"chance\":\"75\"}"));
  // Three of the seven entries survive. Chain 8 falls out for its chance of 0, the next for its
  // chain of 0, the fifth for having no chain, and "12" for not being an object; the unrelated key
  // between them does not end the search. In the fourth, -1 becomes 4294967295 and the chance
  // keeps its low 8 bits: 300 - 256 = 44.
  EXPECT_EQ(run.output,
            levelFile(element("Random Event", "",
                              members({"\"possibleChain\":{\"chain\":\"7\",\"chance\":\"25\"}",
                                       "\"possibleChain\":{\"chain\":\"4294967295\",\"chance\":\"44\"}",
                                       "\"possibleChain\":{\"chain\":\"9\",\"chance\":\"75\"}"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // With no entries the particular part stays empty, and the absence is not reported.
  run = runLevelEvents(ctx, oneEventLevel("Random", ""));
  EXPECT_EQ(run.output, levelFile(element("Random Event", "", "")));
  EXPECT_EQ(run.errors, "");
}

TEST(RandomEventTest, FourteenSlotsAtMost) {
  std::string details;
  // Numbering starts at 1 because an entry with chain 0 would be dropped and spoil the count.
  // Sixteen valid entries are two more than the slots.
  for (int i = 1; i <= 16; ++i) {
    if (i > 1) details += ",";
    details += "\"possibleChain\":{\"chain\":\"" + std::to_string(i) + "\",\"chance\":\"5\"}";
  }
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Random", details));
  EXPECT_EQ(occurrences(run.output, "\"possibleChain\":{"), 14u);
  // The line break directly after the brace, with no comma, shows that entry 14 is the last
  // member; the surplus is cut from the end, not the front.
  EXPECT_TRUE(contains(run.output, "\"possibleChain\":{\"chain\":\"14\",\"chance\":\"5\"}\n"));
  EXPECT_FALSE(contains(run.output, "\"chain\":\"15\""));
}

TEST(GuidedTourTest, TextsGoToTheStepTheyAreShownBefore) {
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Guided Tour",
                         "\"start_facing\":\"2\",\"start_loc_use\":\"true\",\"dest_event_execute\":\"false\","
                         "\"start_loc_x\":\"5\",\"start_loc_y\":\"6\",\n"
                         "\"step_01_action\":\"Forward\",\"step_02_action\":\"Left\",\"step_03_action\":\"none\","
                         "\"step_04_action\":\"Pause\",\"step_05_action\":\"Right\",\"step_06_action\":\"left\","
                         "\"step_1_action\":\"Pause\",\n"
                         "\"text_1\":\"Welcome\",\"text_1_displayed_before_step\":\"3\","
                         "\"text_2\":\"Turn here\",\"text_2_displayed_before_step\":\"2\","
                         "\"text_3\":\"Lost\",\"text_3_displayed_before_step\":\"25\","
                         "\"text_4\":\"Zero\",\"text_4_displayed_before_step\":\"0\","
                         "\"text_5\":\"Nowhere\","
                         "\"text_6_displayed_before_step\":\"24\""));
  // Input steps count from 1 and "stepNum" from 0, so the text shown before step 3 lands in the
  // entry numbered 2. Texts for steps 25 and 0, and the one without a step, appear nowhere, and
  // step 24 without a text adds no entry. "none" still yields a "No Action" entry, but lower-case
  // "left" yields none, and "step_1_action" without its zero has no effect.
  EXPECT_EQ(run.output,
            levelFile(element("Guided Tour", "",
                              members({"\"xy\":[5,6]", "\"facing\":\"2\"", "\"useStartLocation\":\"true\"",
                                       "\"executeEvent\":\"false\"",
                                       "\"steps\":["
                                       "\n                  {\"stepNum\":\"0\",\"text\":\"\",\"step\":\"Forward\"},"
                                       "\n                  {\"stepNum\":\"1\",\"text\":\"Turn here\",\"step\":\"Turn Left\"},"
                                       "\n                  {\"stepNum\":\"2\",\"text\":\"Welcome\",\"step\":\"No Action\"},"
                                       "\n                  {\"stepNum\":\"3\",\"text\":\"\",\"step\":\"Pause\"},"
                                       "\n                  {\"stepNum\":\"4\",\"text\":\"\",\"step\":\"Turn Right\"}"
                                       "\n               ]"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Reports stop after the action of the first step.
  run = runLevelEvents(ctx, oneEventLevel("Guided Tour", ""));
  // The messages are joined in the order of the lookups, so reordering the reads in the converter
  // breaks this check even when the output stays the same.
  EXPECT_EQ(run.errors, missing("start_facing", 3) + missing("start_loc_use", 3) + missing("dest_event_execute", 3) +
                            missing("start_loc_x", 3) + missing("start_loc_y", 3) + missing("step_01_action", 3));
  EXPECT_TRUE(contains(run.output, "\"xy\":[0,0],"));
  EXPECT_TRUE(contains(run.output, "\"steps\":[]\n"));
}

TEST(RestTest, ElementHoldsOnlyTheRestSetting) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx,
                                "{\"events\":[\n{\"type\":\"Rest\",\n\"details\":{\"restEvent\":{\"allowResting\":\"1\","
                                "\"restEvent\":\"-1\",\"chance\":\"20\",\"everyMin\":\"30\",\"prevMinChecked\":\"5\"}}}\n]}");
  // A rest event gets neither a "general" nor a "particular" part. The name "restEvent" is used
  // twice, for the object and for a number inside it, and that number is written unsigned, so -1
  // becomes 4294967295.
  EXPECT_EQ(run.output, levelFile(R"x(
         {
            "restEvent":{
               "allowResting":"1",
               "restEvent":"4294967295",
               "chance":"20",
               "everyMin":"30",
               "prevMinChecked":"5"
            }
         })x"));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Shared by the two runs below that find no value at all: an empty "restEvent" object and an
  // event without "details".
  const std::string zeros = R"x(
         {
            "restEvent":{
               "allowResting":"0",
               "restEvent":"0",
               "chance":"0",
               "everyMin":"0",
               "prevMinChecked":"0"
            }
         })x";
  run = runLevelEvents(ctx, "{\"events\":[\n{\"type\":\"Rest\",\n\"details\":{\"restEvent\":{\n}}}\n]}");
  EXPECT_EQ(run.output, levelFile(zeros));
  EXPECT_EQ(run.errors, missing("allowResting", 3) + missing("restEvent", 3) + missing("chance", 3) +
                            missing("everyMin", 3) + missing("prevMinChecked", 3));

  // Without the object its five keys are looked up in "details" itself: each miss is reported,
  // "restEvent" twice (the object, then the number).
  run = runLevelEvents(ctx, "{\"events\":[\n{\"type\":\"Rest\",\n\"details\":{\"allowResting\":\"1\"}}\n]}");
  EXPECT_EQ(run.output, levelFile(R"x(
         {
            "restEvent":{
               "allowResting":"1",
               "restEvent":"0",
               "chance":"0",
               "everyMin":"0",
               "prevMinChecked":"0"
            }
         })x"));
  // "allowResting" is found in "details" and so is not reported. The five misses of the previous
  // run do not show up here, although the context is the same.
  EXPECT_EQ(run.errors, missing("restEvent", 3) + missing("restEvent", 3) + missing("chance", 3) +
                            missing("everyMin", 3) + missing("prevMinChecked", 3));

  // Without "details" the event object itself is where the keys are looked for.
  run = runLevelEvents(ctx, "{\"events\":[\n{\"type\":\"Rest\"}\n]}");
  EXPECT_EQ(run.output, levelFile(zeros));
  // The fallback applies twice, first for "details" and then for the "restEvent" object, and both
  // misses are reported ahead of the five values. The line is now 2, that of the event itself.
  EXPECT_EQ(run.errors, missing("details", 2) + missing("restEvent", 2) + missing("allowResting", 2) +
                            missing("restEvent", 2) + missing("chance", 2) + missing("everyMin", 2) +
                            missing("prevMinChecked", 2));
}

}  // namespace
}  // namespace zorv::test::eventsA
