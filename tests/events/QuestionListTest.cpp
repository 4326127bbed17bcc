/*
 * Checks the conversion of a "Question List" event, whose numbered answer keys become five entries
 * under "options". The first test compares a whole level in which each answer tries another mix of
 * label, flags and chain; the second gives empty details and checks the order of the reports and
 * the defaults. Presence is not read from a key but follows from the label.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(QuestionListTest, WritesAllFiveOptionsAndTheTitle) {
  RunContext ctx;
  // The last argument adds a text and a picture to the event itself, so the test can tell which of
  // them the details replace.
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
  std::string expected = missing("picture", 3) + missing("text", 3);
  // Reports go answer by answer, with the label first and then its chain, backup and return keys.
  // Picture and text are read before any answer.
  for (int n = 1; n <= 5; ++n) {
    const std::string a = "answer_" + std::to_string(n);
    expected += missing(a, 3) + missing(a + "_chain_event", 3) + missing(a + "_force_backup_one_step", 3) +
                missing(a + "_return_to_question", 3);
  }
  EXPECT_EQ(run.errors, expected);
  // numButton stays 5 even when no option is present; it does not count the filled labels.
  EXPECT_TRUE(contains(run.output, "\"title\":\"\",\n               \"numButton\":\"5\","));
  EXPECT_EQ(occurrences(run.output,
                        "{\"label\":\"\",\"present\":\"false\",\"postChainAction\":\"Do Nothing\",\"chain\":\"0\"}"),
            5u);
}

}  // namespace
}  // namespace zorv::test::eventsA
