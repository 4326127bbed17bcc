/*
 * Converts Enter Password events and checks the password settings, the three texts and the two
 * destinations that follow success and failure. The first test fills in all the keys, the second
 * goes through the action phrases, and the third leaves the details empty. Two rules matter most
 * when changing the converter: success and failure recognise different spellings of the same
 * action, and reports of missing keys stop partway through the reading order. The expected files
 * are assembled with the shared fixture helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(EnterPasswordTest, WritesBothDestinationsAndEveryMember) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  // Both destinations share "dest_entry" and "dest_level". The success side takes its position
  // from the "teleport_" keys and the failure side from "dest_x" and "dest_y".
  EventRun run = runLevelEvents(
      ctx, oneEvent("Enter Password",
                    "\"password\":\"Open Sesame\",\"num_attempts_allowed\":\"3\",\"success_event\":\"12\","
                    "\"fail_event\":\"13\",\"success_action\":\"chain Event\",\"fail_action\":\"Teleport\","
                    "\"text\":\"Speak, friend\",\"success_text\":\"The door opens\",\"fail_text\":\"Wrong\","
                    "\"picture\":\"Door\",\"teleport_dest_event_execute\":\"true\",\"dest_entry\":\"2\","
                    "\"dest_level\":\"3\",\"teleport_x\":\"4\",\"teleport_y\":\"6\",\"teleport_dest_facing\":\"east\","
                    "\"dest_event_execute\":\"false\",\"dest_x\":\"1\",\"dest_y\":\"2\",\"dest_facing\":\"North\""));
  // The success destination gets entry 2, level 3 and cell 4,6, the failure destination the same
  // entry and level with cell 1,2. Facing "east" is recognised, while the capitalised "North" ends
  // as "Unchanged". No input key sets "matchCase", which is written as "false".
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
  // The success side knows "chain Event", "teleport" and "backup one step"; the failure side knows
  // "Chain Event", "Teleport" and "Backup one step". Each side turns the spelling of the other
  // into "No Action", so merging the two tables would change the output.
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
    // The key is compared through std::string because == on two char pointers would compare
    // addresses, not text.
    const std::string member = c.key == std::string("success_action") ? "successAction" : "failAction";
    // The trailing comma and line break tie the match to the complete member as it stands in the
    // file.
    EXPECT_TRUE(contains(run.output, quoted(member, c.written) + ",\n")) << c.key << " " << c.text;
    // The other side keeps its start value.
    const std::string other = member == "successAction" ? "failAction" : "successAction";
    EXPECT_TRUE(contains(run.output, quoted(other, "No Action") + ",\n")) << c.key << " " << c.text;
  }
}

TEST(EnterPasswordTest, ReportsMissingKeysUntilTheSuccessDestinationIsRead) {
  RunContext ctx;
  // The index counts from 0, so a destination without a level of its own must fall back to level
  // 3, the current one.
  ctx.level.currentLevelIndex = 2;
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  // The event object's own picture and text stand when "details" gives none.
  EventRun run = runLevelEvents(ctx, oneEvent("Enter Password", "", ",\"picture\":\"Door\",\"text\":\"Knock\""));
  // The list ends at the first key of the success destination. The keys read after it, such as
  // "dest_entry" and "teleport_x", are missing as well but add no report.
  EXPECT_EQ(run.errors, missing({"password", "num_attempts_allowed", "success_event", "fail_event", "success_action",
                                 "fail_action", "text", "success_text", "fail_text", "picture",
                                 "teleport_dest_event_execute"}));
  // Without destination keys both sides get entry -1, the current level, cell 0,0 and "Unchanged".
  // The missing second and third texts are left out altogether, while an empty password is still
  // written.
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
  // A missing key and an empty value differ: the former keeps the inherited picture, the latter
  // clears it.
  EXPECT_FALSE(contains(run.output, "picture1"));
}

}  // namespace
}  // namespace zorv::test::eventsB
