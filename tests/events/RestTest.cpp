/*
 * Checks the "Rest" event, which is written as a bare "restEvent" object without the usual header.
 * The four runs remove one level of the input after another: full settings, an empty object, no
 * object, and no details. The output keeps all five members each time, with 0 for what was not
 * found, while the reports show where each key was sought.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(RestTest, ElementHoldsOnlyTheRestSetting) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx,
                                "{\"events\":[\n{\"type\":\"Rest\",\n\"details\":{\"restEvent\":{\"allowResting\":\"1\","
                                "\"restEvent\":\"-1\",\"chance\":\"20\",\"everyMin\":\"30\",\"prevMinChecked\":\"5\"}}}\n]}");
  // The raw strings begin with a line break and their indentation is compared too, so they must
  // not be reformatted.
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
  // allowResting is found directly in the details, so it keeps its 1 and is not reported.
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
  EXPECT_EQ(run.errors, missing("restEvent", 3) + missing("restEvent", 3) + missing("chance", 3) +
                            missing("everyMin", 3) + missing("prevMinChecked", 3));

  // Without "details" the event object itself is where the keys are looked for.
  run = runLevelEvents(ctx, "{\"events\":[\n{\"type\":\"Rest\"}\n]}");
  EXPECT_EQ(run.output, levelFile(zeros));
  EXPECT_EQ(run.errors, missing("details", 2) + missing("restEvent", 2) + missing("allowResting", 2) +
                            missing("restEvent", 2) + missing("chance", 2) + missing("everyMin", 2) +
                            missing("prevMinChecked", 2));
}

}  // namespace
}  // namespace zorv::test::eventsA
