/*
 * Checks three event types that are all written as a Transfer Module element: Teleporter, Transfer
 * Module and Stairs. They share the output format, built here by transferParticular and
 * destination, but differ in their key names, in the words they accept for a yes, in which flags
 * are fixed and in what happens to the event object's own picture and text. Each test first gives
 * a full set of keys and then leaves keys out to show the defaults and the reports. Within a test
 * the runs share one RunContext, so its level index and art map hold for all of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

// Builds the particular part: four flags in their fixed order, then the location. The location is
// passed in as finished text and put on a line of its own, without a comma after it because it is
// the last member.
std::string transferParticular(const char* ask, const char* transfer, const char* destroy, const char* before,
                               const std::string& location) {
  return lines(5, {quoted("askYesNo", ask) + ",", quoted("transfer", transfer) + ",",
                   quoted("destroyDrow", destroy) + ",", quoted("activateBeforeEntry", before) + ","}) +
         "\n               " + location;
}

TEST(TeleporterTest, KeepsTheEventPictureAndReadsTheFirstTextLast) {
  RunContext ctx;
  ctx.level.currentLevelIndex = 1;
  ctx.design.artMap.rows = {{"Portal", "portal.png"}, {"Glow", "glow.png"}};
  // The input has no picture in its details, so the event object's Portal stays and its absence is
  // not reported. Its text does not stay: text_1 replaces Header. No level is given either; the
  // destination level 2 is the current level index 1 plus 1.
  EventRun run = runLevelEvents(
      ctx, oneEvent("Teleporter",
                    "\"ask_yes_no\":\"true\",\"transfer_on_yes_no\":\"yes\",\"text_1\":\"Step in?\","
                    "\"text_2\":\"Whoosh\",\"dest_event_execute\":\"1\",\"dest_entry\":\"0\",\"dest_x\":\"7\","
                    "\"dest_y\":\"8\",\"dest_facing\":\"north\"",
                    ",\"picture\":\"Portal\",\"text\":\"Header\""));
  EXPECT_EQ(run.output,
            levelFile(element("Transfer Module",
                              picture1("portal.png") + generalMember("text", "Step in?") +
                                  generalMember("text2", "Whoosh"),
                              transferParticular("true", "true", "false", "true",
                                                 destination("transferLocation", true, 0, 2, 7, 8, "North")))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // A "picture" in "details" replaces the event object's.
  run = runLevelEvents(ctx, oneEvent("Teleporter", "\"picture\":\"Glow\"", ",\"picture\":\"Portal\""));
  EXPECT_TRUE(contains(run.output, picture1("glow.png")));
  // Of the destination keys only dest_event_execute is reported; the entry, the coordinates and
  // the facing are absent too but stay silent.
  EXPECT_EQ(run.errors, missing({"ask_yes_no", "transfer_on_yes_no", "text_1", "text_2", "dest_event_execute"}));

  struct Case {
    const char* onYesNo;
    const char* transfer;
  };
  // For a teleporter only the exact word yes turns the transfer on. The usual true and 1 do not,
  // although 1 counts as true for dest_event_execute above.
  const Case cases[] = {{"yes", "true"}, {"Yes", "false"}, {"1", "false"}, {"true", "false"}, {"no", "false"}};
  for (const Case& c : cases) {
    run = runLevelEvents(ctx, oneEvent("Teleporter", quoted("transfer_on_yes_no", c.onYesNo)));
    EXPECT_TRUE(contains(run.output, quoted("transfer", c.transfer) + ",")) << c.onYesNo;
  }
}

TEST(TransferModuleTest, TransferWhenAndLostPicture) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Gate", "gate.png"}, {"Old", "old.png"}};
  // Unlike a teleporter, this type takes true for transfer_on_yes_no, reads the level from
  // dest_level and can set the drow flag. The value party in cell makes activateBeforeEntry false.
  // Both header texts are replaced by those in the details.
  EventRun run = runLevelEvents(
      ctx, oneEvent("Transfer Module",
                    "\"ask_yes_no\":\"false\",\"transfer_on_yes_no\":\"true\",\"text_1\":\"Enter the gate?\","
                    "\"destroy_drow_equipment_after_transfer\":\"true\",\"text_2\":\"You pass\","
                    "\"transfer_when\":\"party in cell\",\"dest_event_execute\":\"false\",\"dest_level\":\"4\","
                    "\"dest_x\":\"2\",\"dest_y\":\"3\",\"dest_facing\":\"west\",\"picture\":\"Gate\"",
                    ",\"text\":\"Header\",\"text2\":\"Header two\""));
  EXPECT_EQ(run.output,
            levelFile(element("Transfer Module",
                              picture1("gate.png") + generalMember("text", "Enter the gate?") +
                                  generalMember("text2", "You pass"),
                              transferParticular("false", "true", "true", "false",
                                                 destination("transferLocation", false, -1, 4, 2, 3, "West")))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Without keys in "details" the event object's texts and picture are lost; the keys up to the
  // destination are reported.
  run = runLevelEvents(ctx, oneEvent("Transfer Module", "", ",\"picture\":\"Old\",\"text\":\"Header\""));
  EXPECT_EQ(run.output, levelFile(element("Transfer Module", "",
                                          transferParticular("false", "false", "false", "true",
                                                             destination("transferLocation", false, -1, 1, 0, 0,
                                                                         "Unchanged")))));
  // The picture is lost without a report, and so are the destination's level, position and facing
  // replaced by defaults without one.
  EXPECT_EQ(run.errors, missing({"ask_yes_no", "transfer_on_yes_no", "text_1", "destroy_drow_equipment_after_transfer",
                                 "text_2", "transfer_when", "dest_event_execute"}));

  // Any other wording, a capital letter or an empty value leaves activateBeforeEntry true, the
  // same as an absent key.
  const char* others[] = {"Party in cell", "party enters cell", ""};
  for (const char* when : others) {
    run = runLevelEvents(ctx, oneEvent("Transfer Module", quoted("transfer_when", when)));
    EXPECT_TRUE(contains(run.output, quoted("activateBeforeEntry", "true") + ",")) << when;
  }
}

TEST(StairsTest, FixedFlagsAndTextsFromDetails) {
  RunContext ctx;
  ctx.level.currentLevelIndex = 2;
  ctx.design.artMap.rows = {{"Steps", "steps.png"}, {"Old", "old.png"}};
  // Stairs use key names of their own: transfer_on_yes_or_no, text_ask, text_enter and
  // dest_entry_point. The level is again the current index plus 1, here 2 + 1 = 3.
  EventRun run = runLevelEvents(
      ctx, oneEvent("Stairs",
                    "\"ask_yes_no\":\"true\",\"transfer_on_yes_or_no\":\"true\",\"text_ask\":\"Go down?\","
                    "\"dest_event_execute\":\"true\",\"dest_entry_point\":\"3\",\"dest_x\":\"1\",\"dest_y\":\"1\","
                    "\"dest_facing\":\"south\",\"picture\":\"Steps\",\"text_enter\":\"Down you go\"",
                    ",\"picture\":\"Old\""));
  EXPECT_EQ(run.output,
            levelFile(element("Transfer Module",
                              picture1("steps.png") + generalMember("text", "Go down?") +
                                  generalMember("text2", "Down you go"),
                              transferParticular("true", "true", "false", "true",
                                                 destination("transferLocation", true, 3, 3, 1, 1, "South")))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // No "text_ask": no text even though the event object has one; the picture is lost too.
  run = runLevelEvents(ctx, oneEvent("Stairs", "\"destroy_drow_equipment_after_transfer\":\"true\"",
                                     ",\"picture\":\"Old\",\"text\":\"Header\""));
  // The drow key is set to true in this input, yet the flag is written as false: for stairs it is
  // fixed, as activateBeforeEntry is fixed to true.
  EXPECT_EQ(run.output, levelFile(element("Transfer Module", "",
                                          transferParticular("false", "false", "false", "true",
                                                             destination("transferLocation", false, -1, 3, 0, 0,
                                                                         "Unchanged")))));
  // Neither text_enter nor the picture is reported when absent, unlike text_ask.
  EXPECT_EQ(run.errors, missing({"ask_yes_no", "transfer_on_yes_or_no", "text_ask", "dest_event_execute"}));
}

}  // namespace
}  // namespace zorv::test::eventsB
