/*
 * Checks a "Question Yes No" event, which is written under the name "Question Yes/No". The first
 * run gives texts, a picture and one chain; the second leaves most keys out to show which of them
 * are required.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(QuestionYesNoTest, TextsGoToTheHeaderAndChainsAreWrittenWhenSet) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Question Yes No",
                         "\"yes_action\":\"Return To Question\",\"yes_event\":\"5\",\"no_action\":\"backup one step\","
                         "\"text\":\"Open the door?\",\"yes_text\":\"You open it\",\"no_text\":\"You leave\","
                         "\"picture\":\"Door\"",
                         ",\"text\":\"Header\",\"picture\":\"Old\""));
  // yesChain is written because yes_event is 5, while noChain is omitted for want of a no_event.
  // The lower-case no_action is not recognised and becomes "Do Nothing".
  EXPECT_EQ(run.output,
            levelFile(element("Question Yes/No",
                              "," + smallPicture1("door.png") + textMember("text", "Open the door?") +
                                  textMember("text2", "You open it") + textMember("text3", "You leave"),
                              members({"\"yesChainAction\":\"Return To Question\"", "\"yesChain\":\"5\"",
                                       "\"noChainAction\":\"Do Nothing\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Question Yes No", "\"no_action\":\"Backup One Step\",\"no_event\":\"-2\""));
  // The context is reused, but errors hold only this run's reports.
  EXPECT_EQ(run.errors, missing("yes_action", 3));
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"yesChainAction\":\"Do Nothing\"", "\"noChainAction\":\"Backup One Step\"",
                         "\"noChain\":\"4294967294\""}) +
                "\n            }");
}

}  // namespace
}  // namespace zorv::test::eventsA
