/*
 * Converts a level holding one "Quest Stage" event and compares the resulting text and the error
 * text with expected strings. The first test covers a complete event and then an empty one; the
 * second feeds one key at a time through a table to pin how single values are converted. Absent
 * keys do not stop the conversion: defaults are written and the misses go to the errors, so the
 * two are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(QuestStageTest, WritesEveryMember) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"King", "king.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Quest Stage",
                    "\"quest_accepted_on\":\"yes or no\",\"quest_fails_on_reject\":\"true\","
                    "\"quest_completes_on_accept\":\"false\",\"special_item_key_quest\":\"special quest 7\","
                    "\"accept_event\":\"21\",\"reject_event\":\"22\",\"stage\":\"3\",\"text\":\"Will you help?\","
                    "\"picture\":\"King\""));
  // The member order is fixed by the output, not by the input: questStage comes before acceptChain
  // and rejectChain although the details give the two events first. The quest number 7 is cut out
  // of "special quest 7".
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
  // The list is in the order of the reports, so changing the order in which keys are read breaks
  // this check even if the output stays the same.
  EXPECT_EQ(run.errors, missing({"quest_accepted_on", "quest_fails_on_reject", "quest_completes_on_accept",
                                 "special_item_key_quest", "accept_event", "reject_event", "stage", "text",
                                 "picture"}));
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"acceptType\":\"Impossible\",", "\"failOnReject\":\"false\",",
                          "\"completeOnAccept\":\"false\",", "\"questNum\":\"0\",", "\"questStage\":\"0\",",
                          "\"acceptChain\":\"0\",", "\"rejectChain\":\"0\""}) +
                "\n            }");
}

TEST(QuestStageTest, AcceptTextsQuestNumbersAndStageWrapping) {
  // Each expected fragment ends with the closing quote, so "1" cannot match the start of a longer
  // number such as 12.
  struct Case {
    const char* details;
    const char* expected;
  };
  // Accept texts are case-sensitive, and an unknown one gives "Impossible". A quest number needs
  // the exact prefix "special quest " with its blank; further blanks are skipped and trailing
  // letters ignored, so "  -12x" gives -12. The stage keeps its low 16 bits: 65537 - 65536 = 1,
  // and -1 becomes 65535.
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
    // A row sets a single key, so the others are reported as absent; errors are therefore not
    // compared here.
    EXPECT_TRUE(contains(particularOf(run.output), c.expected)) << c.details;
  }
}

}  // namespace
}  // namespace zorv::test::eventsB
