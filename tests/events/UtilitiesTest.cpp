/*
 * Runs single "Utilities" events through runLevelEvents and checks how their flat keys turn into
 * the written arithmetic, check and special item members. oneEvent wraps the key text in a level,
 * and lines builds expected text at a given depth, three spaces per level. The first test compares
 * a complete level, the table test looks for one fragment per row, and the last covers keys that
 * are absent or not understood.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(UtilitiesTest, ArithmeticBetweenTargetsAndThePresenceList) {
  // single_item_target ends up in mathItemType and mathItemIndex, multi_item_target in
  // resultItemType and resultItemIndex. Slot 2, which is empty, and slots 3 and 5, which are
  // absent, leave no entry, so specialItems closes up to three entries in slot order. Types in
  // those entries are lower case, unlike the capitalised target types.
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEvent("Utilities",
                    "\"single_item_operation\":\"add to\",\"force_game_exit\":\"false\","
                    "\"multi_item_check\":\"one or more present\",\"single_item_operand\":\"10\","
                    "\"multi_item_target\":\"special quest 2\",\"single_item_target\":\"special item 3\","
                    "\"multi_item_1\":\"special key 5\",\"multi_item_2\":\"\",\"multi_item_4\":\"special quest 1\","
                    "\"multi_item_6\":\"special item 12\""));
  EXPECT_EQ(run.output,
            levelFile(element("Utilities", "",
                              lines(5, {"\"endPlay\":\"false\",", "\"operation\":\"Added To\",",
                                        "\"itemCheck\":\"At Least 1 Item\",", "\"mathAmount\":\"10\",",
                                        "\"mathItemType\":[\"Item\"],", "\"mathItemIndex\":\"3\",",
                                        "\"resultItemType\":[\"Quest\"],", "\"resultItemIndex\":\"2\",",
                                        "\"specialItems\":["}) +
                                  lines(6, {"{"}) +
                                  lines(7, {"\"index\":\"5\",", "\"type\":\"key\",", "\"operation\":\"\",",
                                            "\"itemID\":\"0\""}) +
                                  lines(6, {"},", "{"}) +
                                  lines(7, {"\"index\":\"1\",", "\"type\":\"quest\",", "\"operation\":\"\",",
                                            "\"itemID\":\"0\""}) +
                                  lines(6, {"},", "{"}) +
                                  lines(7, {"\"index\":\"12\",", "\"type\":\"item\",", "\"operation\":\"\",",
                                            "\"itemID\":\"0\""}) +
                                  lines(6, {"}"}) + lines(5, {"]"}))));
  // The multi items are read quietly.
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(UtilitiesTest, TargetsOperationsAndChecks) {
  struct Case {
    const char* details;
    const char* expected;
  };
  // Texts are matched with case, so "Special key 4" yields no type and index 0, yet "special key"
  // without a number keeps its type. 4294967297 is 2^32 + 1 and leaves 1. The twenty-digit number
  // stops at 2^63 - 1, whose low 32 bits are all ones and read as -1. 100000000000 less 23 times
  // 2^32 leaves 1215752192. The operand keeps 16 bits: 65546 - 65536 = 10, and -1 becomes 65535.
  const Case cases[] = {
      {"\"single_item_target\":\"special key 4\"", "\"mathItemType\":[\"Key\"],\n               \"mathItemIndex\":\"4\""},
      {"\"single_item_target\":\"special item  -2\"",
       "\"mathItemType\":[\"Item\"],\n               \"mathItemIndex\":\"-2\""},
      {"\"single_item_target\":\"none\"", "\"mathItemType\":[\"\"],\n               \"mathItemIndex\":\"0\""},
      {"\"single_item_target\":\"Special key 4\"", "\"mathItemType\":[\"\"],\n               \"mathItemIndex\":\"0\""},
      {"\"multi_item_target\":\"special quest 9\"",
       "\"resultItemType\":[\"Quest\"],\n               \"resultItemIndex\":\"9\""},
      {"\"multi_item_target\":\"quest 9\"", "\"resultItemType\":[\"\"],\n               \"resultItemIndex\":\"0\""},
      {"\"multi_item_target\":\"special key\"", "\"resultItemType\":[\"Key\"],\n               \"resultItemIndex\":\"0\""},
      // Numbers beyond 32 bits: saturated at the 64-bit range, then the low 32 bits.
      {"\"single_item_target\":\"special key 4294967297\"",
       "\"mathItemType\":[\"Key\"],\n               \"mathItemIndex\":\"1\""},
      {"\"multi_item_target\":\"special quest 99999999999999999999\"",
       "\"resultItemType\":[\"Quest\"],\n               \"resultItemIndex\":\"-1\""},
      {"\"multi_item_1\":\"special item 100000000000\"", "\"index\":\"1215752192\",\n"},
      {"\"single_item_operation\":\"store in\"", "\"operation\":\"Stored In\""},
      {"\"single_item_operation\":\"subtract from\"", "\"operation\":\"Subtracted From\""},
      {"\"single_item_operation\":\"Add to\"", "\"operation\":\"No Operation\""},
      {"\"multi_item_check\":\"all present\"", "\"itemCheck\":\"All Items\""},
      {"\"multi_item_check\":\"none\"", "\"itemCheck\":\"No Check\""},
      {"\"force_game_exit\":\"true\"", "\"endPlay\":\"true\""},
      {"\"single_item_operand\":\"-1\"", "\"mathAmount\":\"65535\""},
      {"\"single_item_operand\":\"65546\"", "\"mathAmount\":\"10\""},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Utilities", c.details));
    // Each row leaves out keys that are reported when missing, so the errors are not compared
    // here. The details text names the row that failed.
    EXPECT_TRUE(contains(run.output, c.expected)) << c.details;
  }
}

TEST(UtilitiesTest, MultiItemWithoutPrefixAndTheReportedKeys) {
  RunContext ctx;
  // A filled multi item is kept even when its text has no known prefix: it is written with type ""
  // and index 0.
  EventRun run = runLevelEvents(ctx, oneEvent("Utilities", "\"multi_item_3\":\"the crown\""));
  // The absent multi_item keys are not in this list, because those slots may be left out. The six
  // keys that are listed still get default values in the output.
  EXPECT_EQ(run.errors, missing({"single_item_operation", "force_game_exit", "multi_item_check",
                                 "single_item_operand", "multi_item_target", "single_item_target"}));
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"endPlay\":\"false\",", "\"operation\":\"No Operation\",", "\"itemCheck\":\"No Check\",",
                          "\"mathAmount\":\"0\",", "\"mathItemType\":[\"\"],", "\"mathItemIndex\":\"0\",",
                          "\"resultItemType\":[\"\"],", "\"resultItemIndex\":\"0\",", "\"specialItems\":["}) +
                lines(6, {"{"}) +
                lines(7, {"\"index\":\"0\",", "\"type\":\"\",", "\"operation\":\"\",", "\"itemID\":\"0\""}) +
                lines(6, {"}"}) + lines(5, {"]"}) + "\n            }");

  // No multi items: an empty array.
  run = runLevelEvents(ctx, oneEvent("Utilities", ""));
  // The line break straight after the brackets pins specialItems as the last member, with no comma
  // following it.
  EXPECT_TRUE(contains(run.output, "\"resultItemIndex\":\"0\",\n               \"specialItems\":[]\n"));
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test::eventsB
