/*
 * Checks the events that add, remove or voice an NPC, together with the Journal event. The tests
 * run a one-event level through the converter and compare the written element and the error text.
 * A second run with empty details then pins down the defaults and the order in which missing keys
 * are reported. A separate table runs the distance phrases through the three NPC event types,
 * since they share the same matching rule.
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
  // The input order of the keys does not matter: the members come out in a fixed order, with the
  // picture and text moved to the general part.
  EXPECT_EQ(run.output, levelFile(element("Add NPC", "," + smallPicture1("gwen.png") + textMember("text", "Gwen joins"),
                                          members({"\"distance\":\"Nearby\"", "\"character\":\"Gwen\"",
                                                   "\"HitPointModification\":\"75\"", "\"UseOriginal\":\"false\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Add NPC", "", ",\"text\":\"Header\""));
  // The reports follow the order in which the converter reads the keys, so moving a read changes
  // this string even if the output stays the same.
  EXPECT_EQ(run.errors, missing("picture_distance", 3) + missing("npc", 3) +
                            missing("npc_added_with_pcnt_of_max_hitpoints", 3) + missing("text", 3) +
                            missing("picture", 3));
  // The text is reported as missing from "details", yet the event object's own "Header" is kept.
  // The hit point share falls to 0 and the distance to "Up Close".
  EXPECT_EQ(run.output, levelFile(element("Add NPC", textMember("text", "Header"),
                                          members({"\"distance\":\"Up Close\"", "\"character\":\"\"",
                                                   "\"HitPointModification\":\"0\"", "\"UseOriginal\":\"false\""}))));
}

TEST(RemoveNpcTest, WritesCharacterAndReportsInReadingOrder) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Bye", "bye.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Remove NPC",
                         "\"picture_distance\":\"Far Away\",\"picture\":\"Bye\",\"if_npc_in_party\":\"Gwen\","
                         "\"text\":\"Gwen leaves\""));
  EXPECT_EQ(run.output, levelFile(element("Remove NPC", "," + smallPicture1("bye.png") + textMember("text", "Gwen leaves"),
                                          members({"\"distance\":\"Far Away\"", "\"character\":\"Gwen\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Remove NPC", ""));
  // Here the picture is read right after the distance and before the NPC, unlike Add NPC, where it
  // comes last.
  EXPECT_EQ(run.errors, missing("picture_distance", 3) + missing("picture", 3) + missing("if_npc_in_party", 3) +
                            missing("text", 3));
  // The character is the last member, so a line break follows it directly, with no comma.
  EXPECT_TRUE(contains(run.output, "\"character\":\"\"\n"));
}

TEST(NpcSaysTest, DetailsTextsReplaceTheHeaderTexts) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Gwen", "gwen.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("NPC Says",
                         "\"if_npc_in_party\":\"Gwen\",\"picture_distance\":\"far away\",\"picture\":\"Gwen\","
                         "\"sound\":\"hello.wav\",\"text_1_press_return\":\"true\",\"text_1_highlight\":\"false\","
                         "\"text_1\":\"One\",\"text_2\":\"Two\"",
                         ",\"text\":\"Event one\",\"text2\":\"Event two\",\"text3\":\"Three\""));
  // The first two texts come from "details"; the third stays "Three" because nothing there
  // replaces it. The lower-case "far away" is not recognised and gives "Up Close".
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
  // An absent sound leaves no member behind, whereas an absent NPC is written as an empty string.
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"characterID\":\"\"", "\"distance\":\"Up Close\"", "\"mustHitReturn\":\"false\"",
                         "\"highlight\":\"false\""}) +
                "\n            }");
}

TEST(NpcEventsTest, DistanceMustBeTheTargetNameExactly) {
  struct Case {
    const char* phrase;
    const char* distance;
  };
  // Matching is by exact case. Phrases that differ only in capitals, such as "Far away", get the
  // same "Up Close" as a missing distance.
  const Case cases[] = {{"Up Close", "Up Close"}, {"Nearby", "Nearby"},    {"Far Away", "Far Away"},
                        {"far away", "Up Close"}, {"nearby", "Up Close"},  {"Far away", "Up Close"}};
  // Three types times six phrases make 18 runs, each with its own context so that nothing carries
  // over.
  for (const char* type : {"Add NPC", "Remove NPC", "NPC Says"}) {
    for (const Case& c : cases) {
      RunContext ctx;
      EventRun run = runLevelEvents(ctx, oneEventLevel(type, std::string("\"picture_distance\":\"") + c.phrase + "\""));
      // The other required keys are absent here and do get reported, so only the distance is
      // compared. The comma holds for all three types because another member follows the distance
      // in each.
      EXPECT_TRUE(contains(particularOf(run.output), std::string("\"distance\":\"") + c.distance + "\","))
          << type << ": " << c.phrase;
    }
  }
}

TEST(JournalTest, IsWrittenAsAddToJournal) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Journal", "\"journalEntry\":\"7\""));
  EXPECT_EQ(run.output, levelFile(element("Add To Journal", "", members({"\"journalEntry\":\"7\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Journal", ""));
  EXPECT_EQ(run.errors, missing("journalEntry", 3));
  // The entry falls to 0 and the element is still written.
  EXPECT_EQ(run.output, levelFile(element("Add To Journal", "", members({"\"journalEntry\":\"0\""}))));
}

}  // namespace
}  // namespace zorv::test::eventsA
