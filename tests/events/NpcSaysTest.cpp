/*
 * Checks the conversion of an NPC Says event: how texts in "details" override the event's own, how
 * the picture name is looked up, and what stands in for absent keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(NpcSaysTest, DetailsTextsReplaceTheHeaderTexts) {
  RunContext ctx;
  // The art map turns the picture name "Gwen" into the file name expected in the output.
  ctx.design.artMap.rows = {{"Gwen", "gwen.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("NPC Says",
                         "\"if_npc_in_party\":\"Gwen\",\"picture_distance\":\"far away\",\"picture\":\"Gwen\","
                         "\"sound\":\"hello.wav\",\"text_1_press_return\":\"true\",\"text_1_highlight\":\"false\","
                         "\"text_1\":\"One\",\"text_2\":\"Two\"",
                         ",\"text\":\"Event one\",\"text2\":\"Event two\",\"text3\":\"Three\""));
  // "One" and "Two" replace the event's first two texts, and "Three" stays because the details
  // give no third. The phrase "far away" is not the exact "Far Away", so the distance falls to "Up
  // Close".
  EXPECT_EQ(run.output,
            levelFile(element("NPC Says",
                              "," + smallPicture1("gwen.png") + textMember("text", "One") + textMember("text2", "Two") +
                                  textMember("text3", "Three"),
                              members({"\"characterID\":\"Gwen\"", "\"distance\":\"Up Close\"",
                                       "\"sound\":\"hello.wav\"", "\"mustHitReturn\":\"true\"",
                                       "\"highlight\":\"false\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Reports stop after the picture.
  run = runLevelEvents(ctx, oneEventLevel("NPC Says", ""));
  EXPECT_EQ(run.errors, missing("if_npc_in_party", 3) + missing("picture_distance", 3) + missing("picture", 3));
  // The sound member is left out when no sound is given, while the two flags are still written as
  // false.
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"characterID\":\"\"", "\"distance\":\"Up Close\"", "\"mustHitReturn\":\"false\"",
                         "\"highlight\":\"false\""}) +
                "\n            }");
}

}  // namespace
}  // namespace zorv::test::eventsA
