/*
 * Converts a Guided Tour event and checks how its separate step and text keys are merged into one
 * list of steps. The first run mixes usable keys with ones that must be ignored, and the second
 * gives no details at all to show the defaults and the reports. Both compare against text built by
 * the shared fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(GuidedTourTest, TextsGoToTheStepTheyAreShownBefore) {
  RunContext ctx;
  // Step numbers in the input count from 1 and "stepNum" from 0, so a text shown before step 3
  // lands on stepNum 2. Positions 0 and 25 and a text without a position are dropped, and a
  // position of 24 without a text adds no step. The key "step_1_action" lacks the leading zero and
  // is ignored, so the first step stays "Forward". Step 3 with "none" keeps its place as "No
  // Action", while the lower case "left" of step 6 is not recognized and the list ends at step 5.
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
  // The reports come in the order in which the keys are looked up, so reordering the reads changes
  // this text.
  EXPECT_EQ(run.errors, missing("start_facing", 3) + missing("start_loc_use", 3) + missing("dest_event_execute", 3) +
                            missing("start_loc_x", 3) + missing("start_loc_y", 3) + missing("step_01_action", 3));
  EXPECT_TRUE(contains(run.output, "\"xy\":[0,0],"));
  // Without any action the array is still written, but empty. The line break in the pattern shows
  // that it is the last member.
  EXPECT_TRUE(contains(run.output, "\"steps\":[]\n"));
}

}  // namespace
}  // namespace zorv::test::eventsA
