/*
 * Runs one-event levels through the event converter and compares the level text, the error text
 * and the console text with the expected ones. The first test sets a complete Add NPC event
 * against one with empty details, which pins the member order as well as the defaults. The second
 * gives picture distances to three NPC event types and looks at the particular part alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(AddNpcTest, WritesCharacterAndHitPoints) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Gwen", "gwen.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Add NPC",
                         "\"picture_distance\":\"Nearby\",\"npc\":\"Gwen\","
                         "\"npc_added_with_pcnt_of_max_hitpoints\":\"75\",\"text\":\"Gwen joins\",\"picture\":\"Gwen\""));
  EXPECT_EQ(run.output, levelFile(element("Add NPC", "," + smallPicture1("gwen.png") + textMember("text", "Gwen joins"),
                                          members({"\"distance\":\"Nearby\"", "\"character\":\"Gwen\"",
                                                   "\"HitPointModification\":\"75\"", "\"UseOriginal\":\"false\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Empty details get all five keys reported, in this order, yet the event is still written: the
  // distance becomes Up Close, the hit point value 0, and the text comes from beside the details.
  run = runLevelEvents(ctx, oneEventLevel("Add NPC", "", ",\"text\":\"Header\""));
  EXPECT_EQ(run.errors, missing("picture_distance", 3) + missing("npc", 3) +
                            missing("npc_added_with_pcnt_of_max_hitpoints", 3) + missing("text", 3) +
                            missing("picture", 3));
  EXPECT_EQ(run.output, levelFile(element("Add NPC", textMember("text", "Header"),
                                          members({"\"distance\":\"Up Close\"", "\"character\":\"\"",
                                                   "\"HitPointModification\":\"0\"", "\"UseOriginal\":\"false\""}))));
}

TEST(NpcEventsTest, DistanceMustBeTheTargetNameExactly) {
  struct Case {
    const char* phrase;
    const char* distance;
  };
  // The match is case-sensitive and a phrase that misses becomes Up Close: "Nearby" stays,
  // "nearby" does not. Combat's start_distance is the reverse, taking "far away" and not "Far
  // Away".
  const Case cases[] = {{"Up Close", "Up Close"}, {"Nearby", "Nearby"},    {"Far Away", "Far Away"},
                        {"far away", "Up Close"}, {"nearby", "Up Close"},  {"Far away", "Up Close"}};
  for (const char* type : {"Add NPC", "Remove NPC", "NPC Says"}) {
    for (const Case& c : cases) {
      RunContext ctx;
      EventRun run = runLevelEvents(ctx, oneEventLevel(type, std::string("\"picture_distance\":\"") + c.phrase + "\""));
      EXPECT_TRUE(contains(particularOf(run.output), std::string("\"distance\":\"") + c.distance + "\","))
          << type << ": " << c.phrase;
    }
  }
}

}  // namespace
}  // namespace zorv::test::eventsA
