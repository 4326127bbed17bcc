#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(SoundsTest, PresentSlotsInOrderAndMissingOnesReported) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEvent("Sounds", "\"sound_03\":\"drip.wav\",\"sound_01\":\"wind.wav\""));
  EXPECT_EQ(run.output, levelFile(element("Sounds", "",
                                          lines(5, {"\"sounds\":["}) +
                                              lines(6, {"\"wind.wav\",", "\"drip.wav\""}) + lines(5, {"]"}))));
  EXPECT_EQ(run.errors, missing({"sound_02", "sound_04", "sound_05", "sound_06", "sound_07", "sound_08", "sound_09",
                                 "sound_10"}));
  EXPECT_TARGET_DIALECT(run.output);

  // An empty slot is an empty name; all ten slots fit.
  run = runLevelEvents(ctx, oneEvent("Sounds",
                                     "\"sound_01\":\"a\",\"sound_02\":\"\",\"sound_03\":\"c\",\"sound_04\":\"d\","
                                     "\"sound_05\":\"e\",\"sound_06\":\"f\",\"sound_07\":\"g\",\"sound_08\":\"h\","
                                     "\"sound_09\":\"i\",\"sound_10\":\"j\",\"sound_11\":\"k\""));
  EXPECT_TRUE(contains(run.output, lines(6, {"\"a\",", "\"\",", "\"c\","})));
  EXPECT_TRUE(contains(run.output, lines(6, {"\"j\""}) + lines(5, {"]"})));
  EXPECT_FALSE(contains(run.output, "\"k\""));
  EXPECT_EQ(run.errors, "");

  run = runLevelEvents(ctx, oneEvent("Sounds", "\"sound_1\":\"a\""));
  EXPECT_TRUE(contains(run.output, "\"particular\":{\n               \"sounds\":[]\n            }"));
  EXPECT_TARGET_DIALECT(run.output);
}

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
    EventRun run = runLevelEvents(
        ctx, oneEvent("Special Items", quoted("special_item_key_quest", c.named) + ",\"text\":\"\",\"picture\":\"\"," +
                                           quoted("action", c.action)));
    EXPECT_EQ(particularOf(run.output),
              "\"particular\":{" + specialItemsParticular(c.index, c.type, c.operation) + "\n            }")
        << c.named;
    EXPECT_EQ(run.errors, c.reported ? report("cannot determine special item type", 3) : "") << c.named;
  }
}

TEST(TakePartyItemsTest, WritesEveryMemberAndTheItemList) {
  RunContext ctx;
  ctx.design.itemNames.push_back("Long Sword");
  EventRun run = runLevelEvents(
      ctx, oneEvent("TakePartyItems",
                    "\"putItemsInVault\":\"true\",\"whichVault\":\"258\",\"mustHitReturn\":\"1\","
                    "\"takeWhat\":[\"Money\",\"Bread\",\"Gems\"],\"takeFrom\":\"Active Character\","
                    "\"moneyType\":\"ItemType00\",\"money\":\"100\",\"moneyQuantity\":\"Percent\","
                    "\"jewelry\":\"2\",\"jewelryQuantity\":\"All\",\"gems\":\"3\",\"gemsQuantity\":\"Random\","
                    "\"items\":\"4\",\"itemsQuantity\":\"Specified\","
                    "\"itemList\":[{\"name\":\"Long Sword\",\"id\":\"4\"},{\"name\":\"Torch\",\"id\":\"12\"}]"));
  EXPECT_EQ(run.output,
            levelFile(element(
                "Take Party Items", "",
                lines(5, {"\"putItemsInVault\":\"true\",", "\"whichVault\":\"2\",", "\"mustHitReturn\":\"true\",",
                          "\"takeWhat\":[Money,Gems],", "\"takeFrom\":\"Active Character\",",
                          "\"moneyType\":\"ItemType00\",", "\"money\":\"100\",", "\"moneyQuantity\":\"Percent\",",
                          "\"jewelry\":\"2\",", "\"jewelryQuantity\":\"All\",", "\"gems\":\"3\",",
                          "\"gemsQuantity\":\"Random\",", "\"items\":\"4\",", "\"itemsQuantity\":\"Specified\",",
                          "\"itemList\":["}) +
                    lines(6, {"{"}) +
                    lines(7, {"\"key\":\"1\",", "\"itemID\":\"Long Sword\",", "\"ready\":\"0\",", "\"quantity\":\"1\",",
                              "\"identified\":\"0\",", "\"charges\":\"1\",", "\"cursed\":\"0\",", "\"paid\":\"0\""}) +
                    lines(6, {"},", "{"}) +
                    lines(7, {"\"key\":\"2\",", "\"itemID\":\"Torch|12\",", "\"ready\":\"0\",", "\"quantity\":\"1\",",
                              "\"identified\":\"0\",", "\"charges\":\"1\",", "\"cursed\":\"0\",", "\"paid\":\"0\""}) +
                    lines(6, {"}"}) + lines(5, {"]"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(TakePartyItemsTest, VaultOnlyWhenPutAndMissingKeys) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEvent("TakePartyItems",
                                              "\"putItemsInVault\":\"false\",\"whichVault\":\"3\","
                                              "\"moneyType\":\"ItemType05\",\"takeFrom\":\"all characters\""));
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"putItemsInVault\":\"false\",", "\"mustHitReturn\":\"false\",", "\"takeWhat\":[],",
                          "\"takeFrom\":\"All Characters\",", "\"moneyType\":\"ItemType05\",", "\"money\":\"0\",",
                          "\"moneyQuantity\":\"Specified\",", "\"jewelry\":\"0\",",
                          "\"jewelryQuantity\":\"Specified\",", "\"gems\":\"0\",", "\"gemsQuantity\":\"Specified\",",
                          "\"items\":\"0\",", "\"itemsQuantity\":\"Specified\",", "\"itemList\":[]"}) +
                "\n            }");
  // Without "takeWhat" every miss is reported ("whichVault" is not looked up).
  EXPECT_EQ(run.errors, missing({"mustHitReturn", "takeWhat", "money", "moneyQuantity", "jewelry", "jewelryQuantity",
                                 "gems", "gemsQuantity", "items", "itemsQuantity"}));
  EXPECT_TARGET_DIALECT(run.output);

  // The walk over a present "takeWhat" turns the reports off for the rest of the event.
  run = runLevelEvents(ctx, oneEvent("TakePartyItems", "\"takeWhat\":[\"Jewelry\",\"Inventory\"]"));
  EXPECT_EQ(run.errors, missing({"putItemsInVault", "mustHitReturn"}));
  EXPECT_TRUE(contains(run.output, "\"takeWhat\":[Inventory,Jewelry],"));
}

}  // namespace
}  // namespace zorv::test::eventsB
