/*
 * Covers three kinds of question event: yes/no, list and button. Each test passes details text to
 * runLevelEvents and compares output and errors, usually once with full input and once with keys
 * left out. The kinds differ in ways that are easy to mix up: where the texts go, which flag wins
 * when both are set, which spellings count as true, and whether an absent key is reported. A
 * change to conversion code shared by them should be checked against all three.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(QuestionYesNoTest, TextsGoToTheHeaderAndChainsAreWrittenWhenSet) {
  RunContext ctx;
  // Only "Door" is mapped, which is enough because the event's own picture "Old" is replaced by
  // the one in the details.
  ctx.design.artMap.rows = {{"Door", "door.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Question Yes No",
                         "\"yes_action\":\"Return To Question\",\"yes_event\":\"5\",\"no_action\":\"backup one step\","
                         "\"text\":\"Open the door?\",\"yes_text\":\"You open it\",\"no_text\":\"You leave\","
                         "\"picture\":\"Door\"",
                         ",\"text\":\"Header\",\"picture\":\"Old\""));
  // The question and both answer texts land in the header as text, text2 and text3, and "Header"
  // is dropped. The action is matched by exact case, so "backup one step" falls back to "Do
  // Nothing". There is no no_event, so noChain is left out instead of being written as 0.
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
  // Of the absent keys only yes_action is reported; the texts, the picture and yes_event may be
  // left out silently.
  EXPECT_EQ(run.errors, missing("yes_action", 3));
  // The chain is written as unsigned 32-bit: -2 becomes 4294967296 - 2 = 4294967294. An absent
  // yes_action still yields a member, but an absent yes_event yields none.
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"yesChainAction\":\"Do Nothing\"", "\"noChainAction\":\"Backup One Step\"",
                         "\"noChain\":\"4294967294\""}) +
                "\n            }");
}

TEST(QuestionListTest, WritesAllFiveOptionsAndTheTitle) {
  RunContext ctx;
  // The flags use several spellings on purpose, and answer 4 has chain -1 to show the unsigned
  // result 4294967295.
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Question List",
                         "\"picture\":\"\",\"text\":\"Which way?\",\n"
                         "\"answer_1\":\"North\",\"answer_1_chain_event\":\"11\",\"answer_1_force_backup_one_step\":\"true\","
                         "\"answer_1_return_to_question\":\"true\",\n"
                         "\"answer_2\":\"South\",\"answer_2_chain_event\":\"0\",\"answer_2_force_backup_one_step\":\"yes\","
                         "\"answer_2_return_to_question\":\"false\",\n"
                         "\"answer_3\":\"\",\"answer_3_chain_event\":\"13\",\"answer_3_force_backup_one_step\":\"1\","
                         "\"answer_3_return_to_question\":\"0\",\n"
                         "\"answer_4\":\"East\",\"answer_4_chain_event\":\"-1\",\"answer_4_force_backup_one_step\":\"false\","
                         "\"answer_4_return_to_question\":\"1\",\n"
                         "\"answer_5\":\"West\",\"answer_5_chain_event\":\"0\",\"answer_5_force_backup_one_step\":\"\","
                         "\"answer_5_return_to_question\":\"TRUE\"",
                         ",\"text\":\"Event text\",\"picture\":\"Old\""));
  // The empty picture in "details" clears the event's; the details' text is the title only.
  EXPECT_EQ(run.output,
            levelFile(element(
                "Question List", textMember("text", "Event text"),
                members({"\"title\":\"Which way?\"", "\"numButton\":\"5\"",
                         "\"options\":["
                         "\n                  {\"label\":\"North\",\"present\":\"true\",\"postChainAction\":\"Return To Question\",\"chain\":\"11\"},"
                         "\n                  {\"label\":\"South\",\"present\":\"true\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"},"
                         "\n                  {\"label\":\"\",\"present\":\"false\",\"postChainAction\":\"Backup One Step\",\"chain\":\"13\"},"
                         "\n                  {\"label\":\"East\",\"present\":\"true\",\"postChainAction\":\"Return To Question\",\"chain\":\"4294967295\"},"
                         "\n                  {\"label\":\"West\",\"present\":\"true\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"
                         "\n               ]"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(QuestionListTest, ReportsEveryMissingKey) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Question List", ""));
  // The two general keys come first because they are read before the answers.
  std::string expected = missing("picture", 3) + missing("text", 3);
  for (int n = 1; n <= 5; ++n) {
    const std::string a = "answer_" + std::to_string(n);
    expected += missing(a, 3) + missing(a + "_chain_event", 3) + missing(a + "_force_backup_one_step", 3) +
                missing(a + "_return_to_question", 3);
  }
  EXPECT_EQ(run.errors, expected);
  // The title is written even when empty, and the button count is constant.
  EXPECT_TRUE(contains(run.output, "\"title\":\"\",\n               \"numButton\":\"5\","));
  EXPECT_EQ(occurrences(run.output,
                        "{\"label\":\"\",\"present\":\"false\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"),
            5u);
}

TEST(QuestionButtonTest, BackupWinsAndPresentComesFirst) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Buttons", "buttons.png"}};
  // Each array holds one kind of key for buttons 1 to 5. Button 2 has "yes" as its backup flag,
  // which is accepted here but not for a list answer.
  const char* force[] = {"true", "yes", "false", "0", ""};
  const char* chain[] = {"21", "22", "23", "-1", "0"};
  const char* label[] = {"A", "B", "C", "D", ""};
  const char* present[] = {"true", "1", "false", "true", "false"};
  const char* back[] = {"true", "false", "true", "false", "false"};
  std::string details;
  // Appends to details by reference; values must hold five strings, since button n takes values[n
  // - 1].
  const auto add = [&](const char* key, const char* const* values) {
    for (int n = 1; n <= 5; ++n) {
      details += "\"button_" + std::to_string(n) + key + "\":\"" + values[n - 1] + "\",";
    }
    details += "\n";
  };
  add("_force_backup_one_step", force);
  add("_chain_event", chain);
  add("_label", label);
  add("_present", present);
  add("_return_to_questions", back);
  // Added last and without a trailing comma, because each entry written by the lambda already ends
  // in one.
  details += "\"text\":\"Choose\",\"picture\":\"Buttons\"";
  EventRun run = runLevelEvents(ctx, oneEventLevel("Question Button", details));
  // The precedence is the reverse of the list's: button 1 has both flags and backs up. Presence
  // comes from its own key, so button 3 is absent despite its label "C".
  EXPECT_EQ(run.output,
            levelFile(element(
                "Question Button", "," + smallPicture1("buttons.png") + textMember("text", "Choose"),
                members({"\"buttonList\":["
                         "\n                  {\"present\":\"true\",\"label\":\"A\",\"postChainAction\":\"Backup One Step\",\"chain\":\"21\"},"
                         "\n                  {\"present\":\"true\",\"label\":\"B\",\"postChainAction\":\"Backup One Step\",\"chain\":\"22\"},"
                         "\n                  {\"present\":\"false\",\"label\":\"C\",\"postChainAction\":\"Return To Question\",\"chain\":\"23\"},"
                         "\n                  {\"present\":\"true\",\"label\":\"D\",\"postChainAction\":\"Do Nothing\",\"chain\":\"4294967295\"},"
                         "\n                  {\"present\":\"false\",\"label\":\"\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"
                         "\n               ]"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(QuestionButtonTest, ReportsEveryMissingKeyByKind) {
  RunContext ctx;
  // The list's singular "return_to_question" is not the button's key.
  EventRun run = runLevelEvents(ctx, oneEventLevel("Question Button", "\"button_1_return_to_question\":\"true\""));
  std::string expected;
  // The reports are grouped by kind, unlike the list's, which are grouped by answer; text and
  // picture come after the buttons instead of before them.
  for (const char* kind : {"_force_backup_one_step", "_chain_event", "_label", "_present", "_return_to_questions"}) {
    for (int n = 1; n <= 5; ++n) expected += missing("button_" + std::to_string(n) + kind, 3);
  }
  expected += missing("text", 3) + missing("picture", 3);
  EXPECT_EQ(run.errors, expected);
  // The expected entry is the full default: not present, no label, no action and chain 0.
  EXPECT_EQ(occurrences(run.output,
                        "{\"present\":\"false\",\"label\":\"\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"),
            5u);
}

}  // namespace
}  // namespace zorv::test::eventsA
