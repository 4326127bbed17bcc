/*
 * Checks how a Special Items event becomes a Special Item element with a single entry, whose index
 * and type both come from special_item_key_quest and whose operation comes from action. The first
 * test compares the whole element and the second only its particular part, over a table of names.
 * Both build the expected text with specialItemsParticular and compare the reports separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

// Only three values vary; the two flags and the itemID of 1 come out the same for each input in
// these tests.
std::string specialItemsParticular(const char* index, const char* type, const char* operation) {
  return lines(5, {"\"waitForReturn\":\"false\",", "\"forceExit\":\"false\",", "\"specialItems\":["}) +
         lines(6, {"{"}) +
         lines(7, {quoted("index", index) + ",", quoted("type", type) + ",", quoted("operation", operation) + ",",
                   "\"itemID\":\"1\""}) +
         lines(6, {"}"}) + lines(5, {"]"});
}

TEST(SpecialItemTest, OneElementWithKindIndexAndOperation) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Gem", "gem.png"}, {"Old", "old.png"}};
  // Picture and text stand both in the details and on the event object. Those in the details win,
  // so old.png and Header must not appear.
  EventRun run = runLevelEvents(ctx, oneEvent("Special Items",
                                              "\"special_item_key_quest\":\"special item 7\",\"text\":\"Taken\","
                                              "\"picture\":\"Gem\",\"action\":\"take from party\"",
                                              ",\"picture\":\"Old\",\"text\":\"Header\""));
  EXPECT_EQ(run.output, levelFile(element("Special Item", picture1("gem.png") + generalMember("text", "Taken"),
                                          specialItemsParticular("7", "item", "take"))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Without keys the event object's picture and text stand; every miss is reported.
  run = runLevelEvents(ctx, oneEvent("Special Items", "", ",\"picture\":\"Old\",\"text\":\"Header\""));
  EXPECT_EQ(run.output, levelFile(element("Special Item", picture1("old.png") + generalMember("text", "Header"),
                                          specialItemsParticular("-1", "", "give"))));
  EXPECT_EQ(run.errors, missing({"special_item_key_quest", "text", "picture", "action"}) +
                            report("cannot determine special item type", 3));
}

TEST(SpecialItemTest, PrefixesAndActions) {
  struct Case {
    const char* named;
    const char* action;
    const char* index;
    const char* type;
    const char* operation;
    bool reported;
  };
  // Prefix and action are matched with their case, and a prefix without a number gives 0. For the
  // large numbers: 100000000000 - 23 * 4294967296 = 1215752192; 2147483648 read as a signed 32-bit
  // value is -2147483648; the long negative number stops at -2^63, whose low 32 bits are 0.
  const Case cases[] = {
      {"special item 7", "give to party", "7", "item", "give", false},
      {"special key 3", "take from party", "3", "key", "take", false},
      {"special key 3", "Take from party", "3", "key", "give", false},
      {"special quest 2", "take from party", "2", "quest", "take", false},
      {"special item", "", "0", "item", "give", false},
      {"special item x", "", "0", "item", "give", false},
      // Numbers beyond 32 bits: saturated at the 64-bit range, then the low 32 bits.
      {"special item 100000000000", "", "1215752192", "item", "give", false},
      {"special quest 2147483648", "", "-2147483648", "quest", "give", false},
      {"special key -99999999999999999999", "", "0", "key", "give", false},
      {"Special item 7", "", "-1", "", "give", true},
      {"item 7", "", "-1", "", "give", true},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    // The text, picture and action keys are present even when empty, so they add no missing-key
    // reports and the errors hold at most the one about the type.
    EventRun run = runLevelEvents(
        ctx, oneEvent("Special Items", quoted("special_item_key_quest", c.named) + ",\"text\":\"\",\"picture\":\"\"," +
                                           quoted("action", c.action)));
    EXPECT_EQ(particularOf(run.output),
              "\"particular\":{" + specialItemsParticular(c.index, c.type, c.operation) + "\n            }")
        << c.named;
    EXPECT_EQ(run.errors, c.reported ? report("cannot determine special item type", 3) : "") << c.named;
  }
}

}  // namespace
}  // namespace zorv::test::eventsB
