/*
 * Checks how the numbered button keys of a "Question Button" event become the five entries of
 * "buttonList". One test fills every key and compares the whole level; the other supplies none of
 * the valid keys and checks the reports and the defaults. Both build their keys by kind first and
 * button second, which is also the order in which misses are reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(QuestionButtonTest, BackupWinsAndPresentComesFirst) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Buttons", "buttons.png"}};
  // Read the five arrays by column: index 0 describes button 1 and index 4 button 5.
  const char* force[] = {"true", "yes", "false", "0", ""};
  const char* chain[] = {"21", "22", "23", "-1", "0"};
  const char* label[] = {"A", "B", "C", "D", ""};
  const char* present[] = {"true", "1", "false", "true", "false"};
  const char* back[] = {"true", "false", "true", "false", "false"};
  std::string details;
  // Every entry ends with a comma, so another member must follow the last call; the text and
  // picture appended afterwards close the list.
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
  details += "\"text\":\"Choose\",\"picture\":\"Buttons\"";
  EventRun run = runLevelEvents(ctx, oneEventLevel("Question Button", details));
  // Button 1 sets both flags and gets "Backup One Step"; button 3 sets only the return flag and
  // gets "Return To Question". Here "yes" and "1" count as true. Chain -1 is written as unsigned
  // 32-bit, 4294967295.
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
  // All five buttons are reported for one kind before the next kind starts, so the loops must not
  // be swapped.
  for (const char* kind : {"_force_backup_one_step", "_chain_event", "_label", "_present", "_return_to_questions"}) {
    for (int n = 1; n <= 5; ++n) expected += missing("button_" + std::to_string(n) + kind, 3);
  }
  expected += missing("text", 3) + missing("picture", 3);
  EXPECT_EQ(run.errors, expected);
  // Absent keys still leave five complete entries, not an empty list.
  EXPECT_EQ(occurrences(run.output,
                        "{\"present\":\"false\",\"label\":\"\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"),
            5u);
}

}  // namespace
}  // namespace zorv::test::eventsA
