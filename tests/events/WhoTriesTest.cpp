/*
 * Converts Who Tries events and checks the sixteen check flags, the bonus, the two actions and the
 * two transfers. One operation text sets one flag, and an unknown text sets none and adds a report
 * of its own. Unlike the actions, the transfers are always expected in the output, with default
 * values for a side that does not teleport. Whether the success action is a teleport also decides
 * how many missing keys get reported.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

// The sixteen check flags in their written order.
constexpr std::array<const char*, 16> kCheckMembers = {
    "alwaysSucceeds", "alwaysFails", "checkStr", "checkInt", "checkWis", "checkDex", "cedckCon", "checkCha",
    "checkPP",        "checkOL",     "checkFT",  "checkMS",  "checkHS",  "checkHN",  "checkCW",  "checkRL"};

// Builds the expected flag lines with the flag at index `set` true and the others false; -1
// matches no index and gives sixteen false flags. Each line ends in a comma because "strBonus"
// follows the last flag.
std::string checkFlags(int set) {
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += "\n               \"" + std::string(kCheckMembers[static_cast<size_t>(i)]) + "\":\"" +
            (i == set ? "true" : "false") + "\",";
  }
  return text;
}

TEST(WhoTriesTest, WritesEveryMemberAndBothTransfers) {
  RunContext ctx;
  // The index counts from 0 and the written level from 1, so index 4 makes the unused fail
  // transfer point to level 5.
  ctx.level.currentLevelIndex = 4;
  ctx.design.artMap.rows = {{"Wall", "wall.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Who Tries",
                    "\"check_operation\":\"compare constitution\",\"check_value\":\"3\","
                    "\"num_attempts_allowed\":\"2\",\"success_event\":\"11\",\"success_action\":\"teleport\","
                    "\"teleport_dest_event_execute\":\"true\",\"dest_entry_point\":\"1\",\"dest_level\":\"2\","
                    "\"teleport_x\":\"5\",\"teleport_y\":\"6\",\"teleport_dest_facing\":\"west\","
                    "\"fail_action\":\"chain event\",\"fail_event\":\"12\",\"text\":\"Climb?\","
                    "\"success_text\":\"Up you go\",\"fail_text\":\"You slip\",\"picture\":\"Wall\""));
  // The check value 3 is written as strBonus even though the check is on constitution. The success
  // transfer takes entry point 1, level 2 and position 5,6 from the input.
  EXPECT_EQ(run.output,
            levelFile(element(
                "Who Tries",
                picture1("wall.png") + generalMember("text", "Climb?") + generalMember("text2", "Up you go") +
                    generalMember("text3", "You slip"),
                lines(5, {"\"alwaysSucceeds\":\"false\",", "\"alwaysFails\":\"false\",", "\"checkStr\":\"false\",",
                          "\"checkInt\":\"false\",", "\"checkWis\":\"false\",", "\"checkDex\":\"false\",",
                          "\"cedckCon\":\"true\",", "\"checkCha\":\"false\",", "\"checkPP\":\"false\",",
                          "\"checkOL\":\"false\",", "\"checkFT\":\"false\",", "\"checkMS\":\"false\",",
                          "\"checkHS\":\"false\",", "\"checkHN\":\"false\",", "\"checkCW\":\"false\",",
                          "\"checkRL\":\"false\",", "\"strBonus\":\"3\",", "\"compareToDie\":\"true\",",
                          "\"dieSides\":\"12\",", "\"numberOfTries\":\"2\",", "\"successAction\":\"Teleport\",",
                          "\"successChain\":\"11\",", "\"failAction\":\"Chain Event\",", "\"failChain\":\"12\","}) +
                    "\n               " + destination("successTransfer", true, 1, 2, 5, 6, "West") +
                    ",\n               " +
                    // Never read: nowhere on the current level.
                    destination("failTransfer", false, -1, 5, 0, 0, "Unchanged"))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // After a teleport destination nothing more is reported, however much is missing.
  run = runLevelEvents(ctx, oneEvent("Who Tries",
                                     "\"check_operation\":\"always fail\",\"check_value\":\"0\","
                                     "\"num_attempts_allowed\":\"1\",\"success_event\":\"0\","
                                     "\"success_action\":\"teleport\""));
  EXPECT_EQ(run.errors, missing({"teleport_dest_event_execute"}));
}

TEST(WhoTriesTest, EachCheckTextSetsItsOneFlag) {
  // The order has to follow kCheckMembers, since the same index picks the text here and the flag
  // in checkFlags. Text 6, "compare constitution", for example, must set member 6. A text added or
  // moved in one table needs the same change in the other.
  const char* texts[] = {"always succeed",
                         "always fail",
                         "compare strength",
                         "compare intelligence",
                         "compare wisdom",
                         "compare dexterity",
                         "compare constitution",
                         "compare charisma",
                         "compare thief pick pocket",
                         "compare thief open lock",
                         "compare thief find remove trap",
                         "compare thief move silently",
                         "compare thief hide in shadow",
                         "compare thief hear noise",
                         "compare thief climb wall",
                         "compare thief read language"};
  for (int i = 0; i < 16; ++i) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Who Tries", quoted("check_operation", texts[i])));
    // The match runs from the opening of "particular" to "strBonus", so a second flag set by the
    // same text would fail too.
    EXPECT_TRUE(contains(run.output, "\"particular\":{" + checkFlags(i) + "\n               \"strBonus\""))
        << texts[i];
    // The input lacks the other keys and their reports are expected, so this looks just for the
    // report of an unknown operation.
    EXPECT_FALSE(contains(run.errors, "WHO TRIES")) << texts[i];
  }
}

TEST(WhoTriesTest, UnknownOrMissingCheckAndByteWrapping) {
  RunContext ctx;
  // Index 0 gives level 1 in both default transfers below.
  ctx.level.currentLevelIndex = 0;
  EventRun run = runLevelEvents(ctx, oneEvent("Who Tries", ""));
  // A missing operation gives two reports in a row, one for the key and one for the empty text
  // that matches no operation. Without a teleport action the destination keys are not reported,
  // and reporting goes on through the fail side, the texts and the picture.
  EXPECT_EQ(run.errors, missing({"check_operation"}) + report("Cannot determine WHO TRIES operation", 3) +
                            missing({"check_value", "num_attempts_allowed", "success_event", "success_action",
                                     "fail_action", "fail_event", "text", "success_text", "fail_text", "picture"}));
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" + checkFlags(-1) +
                lines(5, {"\"strBonus\":\"0\",", "\"compareToDie\":\"true\",", "\"dieSides\":\"12\",",
                          "\"numberOfTries\":\"0\",", "\"successAction\":\"No Action\",", "\"successChain\":\"0\",",
                          "\"failAction\":\"No Action\",", "\"failChain\":\"0\","}) +
                "\n               " + destination("successTransfer", false, -1, 1, 0, 0, "Unchanged") +
                ",\n               " + destination("failTransfer", false, -1, 1, 0, 0, "Unchanged") +
                "\n            }");
  EXPECT_TARGET_DIALECT(run.output);

  // The texts are matched with their case: the capital C makes this operation unknown, so no flag
  // is set.
  run = runLevelEvents(ctx, oneEvent("Who Tries", "\"check_operation\":\"Compare strength\""));
  EXPECT_TRUE(contains(run.errors, report("Cannot determine WHO TRIES operation", 3)));
  EXPECT_TRUE(contains(run.output, checkFlags(-1)));

  struct Case {
    const char* value;
    const char* written;
  };
  // The check value is kept in one unsigned byte, so it wraps modulo 256: 300 - 256 = 44, -1
  // becomes 255 and 256 becomes 0, while 255 still fits.
  const Case cases[] = {{"300", "44"}, {"-1", "255"}, {"255", "255"}, {"256", "0"}};
  for (const Case& c : cases) {
    run = runLevelEvents(ctx, oneEvent("Who Tries", quoted("check_value", c.value)));
    EXPECT_TRUE(contains(run.output, quoted("strBonus", c.written) + ",")) << c.value;
  }
}

TEST(WhoTriesTest, ActionTextsOfBothSides) {
  struct Case {
    const char* text;
    const char* written;
  };
  // The action texts are matched exactly, so a changed capital gives "No Action", as does "backup
  // one step", which is not among the actions of this event.
  const Case cases[] = {{"teleport", "Teleport"},       {"Teleport", "No Action"},  {"no action", "No Action"},
                        {"chain event", "Chain Event"}, {"chain Event", "No Action"}, {"backup one step", "No Action"}};
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, oneEvent("Who Tries", quoted("success_action", c.text) + "," + quoted("fail_action", c.text)));
    EXPECT_TRUE(contains(run.output, quoted("successAction", c.written))) << c.text;
    // In the "teleport" case the destination keys are missing, which ends the reports but not the
    // reading: the fail action after them is still converted.
    EXPECT_TRUE(contains(run.output, quoted("failAction", c.written))) << c.text;
  }
}

}  // namespace
}  // namespace zorv::test::eventsB
