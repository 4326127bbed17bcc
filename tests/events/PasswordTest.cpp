/*
 * Checks the Enter Password and Quest Stage events, whose elements carry chained events, actions
 * and, for the password, two destinations. Full events fix the member order and layout, and empty
 * ones fix the defaults and the list of reported keys. Tables then cover the phrases and numbers
 * that are easy to get wrong. The fixture differs from the one used for the party events: its
 * helpers take an indentation depth for the lines and a list of missing keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(EnterPasswordTest, WritesBothDestinationsAndEveryMember) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Enter Password",
                    "\"password\":\"Open Sesame\",\"num_attempts_allowed\":\"3\",\"success_event\":\"12\","
                    "\"fail_event\":\"13\",\"success_action\":\"chain Event\",\"fail_action\":\"Teleport\","
                    "\"text\":\"Speak, friend\",\"success_text\":\"The door opens\",\"fail_text\":\"Wrong\","
                    "\"picture\":\"Door\",\"teleport_dest_event_execute\":\"true\",\"dest_entry\":\"2\","
                    "\"dest_level\":\"3\",\"teleport_x\":\"4\",\"teleport_y\":\"6\",\"teleport_dest_facing\":\"east\","
                    "\"dest_event_execute\":\"false\",\"dest_x\":\"1\",\"dest_y\":\"2\",\"dest_facing\":\"North\""));
  // Both destinations share the entry 2 and the level 3, while the position, facing and execute
  // flag come from separate keys. The success side reads the "teleport_" keys and ends at (4, 6);
  // the failure side ends at (1, 2). The facing "east" becomes "East", but "North" is written as
  // "Unchanged".
  EXPECT_EQ(run.output,
            levelFile(element("Enter Password",
                              picture1("door.png") + generalMember("text", "Speak, friend") +
                                  generalMember("text2", "The door opens") + generalMember("text3", "Wrong"),
                              lines(5, {"\"password\":\"Open Sesame\",", "\"numberOfTries\":\"3\",",
                                        "\"successChain\":\"12\",", "\"failChain\":\"13\",",
                                        "\"successAction\":\"Chain Event\",", "\"failAction\":\"Teleport\",",
                                        "\"matchCase\":\"false\","}) +
                                  "\n               " + destination("successDestination", true, 2, 3, 4, 6, "East") +
                                  ",\n               " +
                                  destination("failDestination", false, 2, 3, 1, 2, "Unchanged"))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(EnterPasswordTest, SuccessAndFailureSpellTheirActionsDifferently) {
  struct Case {
    const char* key;
    const char* text;
    const char* written;
  };
  // The same action needs different capitals on each side. Success takes "chain Event", "teleport"
  // and "backup one step"; failure takes "Chain Event", "Teleport" and "Backup one step". A
  // spelling that is valid for the other side gives "No Action", so the two lists must not be
  // merged.
  const Case cases[] = {
      {"success_action", "No Action", "No Action"},
      {"success_action", "chain Event", "Chain Event"},
      {"success_action", "Chain Event", "No Action"},
      {"success_action", "teleport", "Teleport"},
      {"success_action", "Teleport", "No Action"},
      {"success_action", "backup one step", "Backup one step"},
      {"fail_action", "Chain Event", "Chain Event"},
      {"fail_action", "chain Event", "No Action"},
      {"fail_action", "Teleport", "Teleport"},
      {"fail_action", "Backup one step", "Backup one step"},
      {"fail_action", "backup one step", "No Action"},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Enter Password", quoted(c.key, c.text)));
    // Wrapping one side in std::string makes this compare the characters; two plain pointers would
    // be compared by address.
    const std::string member = c.key == std::string("success_action") ? "successAction" : "failAction";
    // The comma is part of the match because further members follow both actions in the element.
    EXPECT_TRUE(contains(run.output, quoted(member, c.written) + ",\n")) << c.key << " " << c.text;
    // The other side keeps its start value.
    const std::string other = member == "successAction" ? "failAction" : "successAction";
    // This catches a converter that stores an action on the wrong side.
    EXPECT_TRUE(contains(run.output, quoted(other, "No Action") + ",\n")) << c.key << " " << c.text;
  }
}

TEST(EnterPasswordTest, ReportsMissingKeysUntilTheSuccessDestinationIsRead) {
  RunContext ctx;
  // The index 2 shows up as level 3 in both destinations below, since no level is given in the
  // event.
  ctx.level.currentLevelIndex = 2;
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  // The event object's own picture and text stand when "details" gives none.
  EventRun run = runLevelEvents(ctx, oneEvent("Enter Password", "", ",\"picture\":\"Door\",\"text\":\"Knock\""));
  // The list ends with the first key of the success destination. The remaining destination keys
  // are just as absent but add no report.
  EXPECT_EQ(run.errors, missing({"password", "num_attempts_allowed", "success_event", "fail_event", "success_action",
                                 "fail_action", "text", "success_text", "fail_text", "picture",
                                 "teleport_dest_event_execute"}));
  // Without keys the numbers are 0, the actions "No Action" and the entries -1. The empty success
  // and failure texts leave no "text2" or "text3" member.
  EXPECT_EQ(run.output,
            levelFile(element("Enter Password", picture1("door.png") + generalMember("text", "Knock"),
                              lines(5, {"\"password\":\"\",", "\"numberOfTries\":\"0\",", "\"successChain\":\"0\",",
                                        "\"failChain\":\"0\",", "\"successAction\":\"No Action\",",
                                        "\"failAction\":\"No Action\",", "\"matchCase\":\"false\","}) +
                                  "\n               " +
                                  destination("successDestination", false, -1, 3, 0, 0, "Unchanged") +
                                  ",\n               " +
                                  destination("failDestination", false, -1, 3, 0, 0, "Unchanged"))));
  EXPECT_TARGET_DIALECT(run.output);

  // An empty "picture" in "details" removes the event object's.
  run = runLevelEvents(ctx, oneEvent("Enter Password", "\"picture\":\"\"", ",\"picture\":\"Door\""));
  // An empty value is different from a missing key: the missing one above kept "door.png".
  EXPECT_FALSE(contains(run.output, "picture1"));
}

TEST(QuestStageTest, WritesEveryMember) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"King", "king.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Quest Stage",
                    "\"quest_accepted_on\":\"yes or no\",\"quest_fails_on_reject\":\"true\","
                    "\"quest_completes_on_accept\":\"false\",\"special_item_key_quest\":\"special quest 7\","
                    "\"accept_event\":\"21\",\"reject_event\":\"22\",\"stage\":\"3\",\"text\":\"Will you help?\","
                    "\"picture\":\"King\""));
  // The members are not in input order: the stage comes before the two chains although it is read
  // after them. The quest number 7 is taken from the end of "special quest 7".
  EXPECT_EQ(run.output,
            levelFile(element("Quest Stage", picture1("king.png") + generalMember("text", "Will you help?"),
                              lines(5, {"\"acceptType\":\"On Yes or No\",", "\"failOnReject\":\"true\",",
                                        "\"completeOnAccept\":\"false\",", "\"questNum\":\"7\",",
                                        "\"questStage\":\"3\",", "\"acceptChain\":\"21\",",
                                        "\"rejectChain\":\"22\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Every key is reported when missing.
  run = runLevelEvents(ctx, oneEvent("Quest Stage", ""));
  // Reporting stays on to the last key here, unlike for the password event.
  EXPECT_EQ(run.errors, missing({"quest_accepted_on", "quest_fails_on_reject", "quest_completes_on_accept",
                                 "special_item_key_quest", "accept_event", "reject_event", "stage", "text",
                                 "picture"}));
  // An absent accept phrase gives "Impossible", the same value as an unknown one.
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"acceptType\":\"Impossible\",", "\"failOnReject\":\"false\",",
                          "\"completeOnAccept\":\"false\",", "\"questNum\":\"0\",", "\"questStage\":\"0\",",
                          "\"acceptChain\":\"0\",", "\"rejectChain\":\"0\""}) +
                "\n            }");
}

TEST(QuestStageTest, AcceptTextsQuestNumbersAndStageWrapping) {
  struct Case {
    const char* details;
    const char* expected;
  };
  // The quest number needs the exact prefix "special quest " with its space, otherwise it is 0.
  // After the prefix, further spaces are skipped and reading stops at the first character that is
  // not a digit, so "  -12x" gives -12. For 100000000000 the low 32 bits are 100000000000 - 23 *
  // 4294967296 = 1215752192. The stage keeps 16 bits without a sign: -1 becomes 65535 and 65537
  // becomes 1.
  const Case cases[] = {
      {"\"quest_accepted_on\":\"yes\"", "\"acceptType\":\"On Yes\""},
      {"\"quest_accepted_on\":\"Yes\"", "\"acceptType\":\"Impossible\""},
      {"\"quest_accepted_on\":\"no\"", "\"acceptType\":\"On No\""},
      {"\"quest_accepted_on\":\"impossible no question\"", "\"acceptType\":\"Impossible (No Question)\""},
      {"\"quest_accepted_on\":\"automatic no question\"", "\"acceptType\":\"Automatic (No Question)\""},
      {"\"special_item_key_quest\":\"special quest 7\"", "\"questNum\":\"7\""},
      {"\"special_item_key_quest\":\"special quest7\"", "\"questNum\":\"0\""},
      {"\"special_item_key_quest\":\"special quest  -12x\"", "\"questNum\":\"-12\""},
      {"\"special_item_key_quest\":\"special quest \"", "\"questNum\":\"0\""},
      // Numbers beyond 32 bits: saturated at the 64-bit range, then the low 32 bits.
      {"\"special_item_key_quest\":\"special quest 100000000000\"", "\"questNum\":\"1215752192\""},
      {"\"special_item_key_quest\":\"special quest 4294967295\"", "\"questNum\":\"-1\""},
      {"\"special_item_key_quest\":\"Special quest 7\"", "\"questNum\":\"0\""},
      {"\"special_item_key_quest\":\"special item 7\"", "\"questNum\":\"0\""},
      {"\"stage\":\"-1\"", "\"questStage\":\"65535\""},
      {"\"stage\":\"65537\"", "\"questStage\":\"1\""},
      {"\"stage\":\"65535\"", "\"questStage\":\"65535\""},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Quest Stage", c.details));
    // The expected text includes the closing quote, so a longer number that merely starts with the
    // same digits does not match.
    EXPECT_TRUE(contains(particularOf(run.output), c.expected)) << c.details;
  }
}

}  // namespace
}  // namespace zorv::test::eventsB
