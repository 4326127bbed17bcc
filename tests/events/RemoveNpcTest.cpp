/*
 * Checks that a "Remove NPC" event writes its distance and character, and that absent keys are
 * reported in the order they are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(RemoveNpcTest, WritesCharacterAndReportsInReadingOrder) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Bye", "bye.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Remove NPC",
                         "\"picture_distance\":\"Far Away\",\"picture\":\"Bye\",\"if_npc_in_party\":\"Gwen\","
                         "\"text\":\"Gwen leaves\""));
  // The value of if_npc_in_party becomes "character"; picture and text go to the header instead.
  EXPECT_EQ(run.output, levelFile(element("Remove NPC", "," + smallPicture1("bye.png") + textMember("text", "Gwen leaves"),
                                          members({"\"distance\":\"Far Away\"", "\"character\":\"Gwen\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Remove NPC", ""));
  EXPECT_EQ(run.errors, missing("picture_distance", 3) + missing("picture", 3) + missing("if_npc_in_party", 3) +
                            missing("text", 3));
  // A missing character is still written, as an empty string, and ends the member list without a
  // comma.
  EXPECT_TRUE(contains(run.output, "\"character\":\"\"\n"));
}

}  // namespace
}  // namespace zorv::test::eventsA
