/*
 * Checks how a TakePartyItems event is written as a Take Party Items element: flags, amounts with
 * their quantity kinds, the kinds of things to take and the list of items. The first test gives a
 * value for each member, the second leaves most out to show the defaults and which misses are
 * reported. What is reported depends on the order in which the keys are looked up, so the error
 * lists have to keep that order.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(TakePartyItemsTest, WritesEveryMemberAndTheItemList) {
  RunContext ctx;
  ctx.design.itemNames.push_back("Long Sword");
  // Several values change on the way. The vault 258 comes out as 2, which is 258 - 256, and a
  // mustHitReturn of 1 becomes true. Bread is no known kind and is dropped without a report. Long
  // Sword is among the design's item names and is written bare, while Torch is not and gets its id
  // appended, as Torch|12. The key counts positions in the list, 1 and 2, and is not the id.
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
  // The vault number is given here but must not be written, since putItemsInVault is false. The
  // spelling all characters is accepted and written as All Characters. The absent itemList becomes
  // an empty list and, unlike the absent amounts, is not reported.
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
  // Only the two keys looked up before takeWhat are reported; the amounts that follow are just as
  // absent but stay silent.
  EXPECT_EQ(run.errors, missing({"putItemsInVault", "mustHitReturn"}));
  // The kinds are written in a fixed order, so Inventory comes before Jewelry although the input
  // has them the other way round.
  EXPECT_TRUE(contains(run.output, "\"takeWhat\":[Inventory,Jewelry],"));
}

}  // namespace
}  // namespace zorv::test::eventsB
