#include <gtest/gtest.h>

#include "events/ServiceEventFixture.hpp"

namespace zorv::test::services {
namespace {

void mapServicePictures(RunContext& ctx) {
  ctx.design.artMap.rows = {{"Bartender", "bartender.png"},   {"Temple Priest", "priest.png"},
                     {"Arms Master", "armsmaster.png"}, {"Shopkeeper", "shopkeeper.png"},
                     {"Camp 3", "camp3.png"},           {"Sasha", "sasha.png"}};
}

// A town with all six services on a level whose next free id is 40, followed by one event of
// each other service type: the golden case events_small_town holds its level file; here the ids
// its services take.
TEST(SmallTownTest, LevelWithATownAndEachService) {
  RunContext ctx;
  ctx.level.mapWidth = 3;
  ctx.level.mapHeight = 3;
  placeEvent(ctx, 1, 2, 39);
  placeEvent(ctx, 0, 0, 31);
  placeEvent(ctx, 1, 0, 32);
  placeEvent(ctx, 2, 0, 33);
  placeEvent(ctx, 0, 1, 34);
  placeEvent(ctx, 1, 1, 35);
  ctx.design.artMap.rows = {{"Bartender", "pic_barkeeper.png"},  {"Temple Priest", "pic_priest_fixed.png"},
                     {"Arms Master", "pic_arms_fixed.png"}, {"Shopkeeper", "pic_shopkeeper.png"},
                     {"Camp 3", "pic_inn.png"},             {"Sasha", "pic_sasha.png"},
                     {"town_square.png", "pic_town.png"},   {"merchant.png", "pic_merchant.png"},
                     {"priest.png", "pic_priest.png"},      {"arms_master.png", "pic_arms.png"},
                     {"bartender.png", "pic_bartender.png"}};
  ctx.design.itemNames.push_back("Long Sword");

  convertGoldenLevelEvents(ctx, "events_small_town", "Level001.txt");
  EXPECT_EQ(ctx.level.nextEventId, 46);
}

TEST(SmallTownTest, ATownWithoutServicesWritesOnlyItself) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Small Town", "\"tavern_tale\":\"unused\""));
  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Small Town\","
      "\n               \"eventID\":\"5\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"chains\":{}"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(ctx.level.nextEventId, 6);
}

TEST(SmallTownTest, LaterTownsAndEventsTakeTheFollowingIds) {
  RunContext ctx;
  mapServicePictures(ctx);
  const char* level =
      "{\"events\":[\n"
      "{\"id\":\"9\",\"type\":\"Small Town\",\"details\":{\"has_vault\":\"true\",\"has_inn\":\"true\"}},\n"
      "{\"id\":\"3\",\"type\":\"Small Town\",\"details\":{\"has_tavern\":\"true\"}}\n"
      "]}";
  EventRun run = runLevelEvents(ctx, level);
  EXPECT_TRUE(contains(run.output, "\"eventType\":\"Camp\",\n               \"eventID\":\"10\","));
  EXPECT_TRUE(contains(run.output, "\"eventType\":\"Vault\",\n               \"eventID\":\"11\","));
  EXPECT_TRUE(contains(run.output, "\"chains\":{\"inn\":\"10\",\"vault\":\"11\"}"));
  EXPECT_TRUE(contains(run.output, "\"eventType\":\"Tavern\",\n               \"eventID\":\"12\","));
  EXPECT_TRUE(contains(run.output, "\"chains\":{\"tavern\":\"12\"}"));
  // The second town's tavern has no tale to tell.
  EXPECT_TRUE(contains(run.output, "\"tales\":[],"));
  EXPECT_EQ(occurrences(run.output, "\"general\":"), 5u);
  EXPECT_EQ(ctx.level.nextEventId, 13);
  // Services of the second town carry its own line.
  EXPECT_TRUE(contains(run.output, "{\"json Line Number\":\"3\",\n               \"eventType\":\"Tavern\","));
}

// The town fills its shop from "shop_items" itself: the key is the element's "id", not its
// position, the name stands as it is, and every item has no charges.
TEST(SmallTownTest, ShopItemsKeepTheirIdsAsKeys) {
  RunContext ctx;
  mapServicePictures(ctx);
  ctx.design.itemNames.push_back("Long Sword");
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Small Town", "\"has_shop\":\"true\",\"shop_cost_modifier\":\"Normal\","
                                       "\"shop_items\":[{\"id\":\"7\",\"name\":\"Long Sword\",\"quantity\":\"3\"},"
                                       "{\"name\":\"Unknown Thing\"}]"));
  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Shop\","
      "\n               \"eventID\":\"6\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl + "," + smallPicture1("shopkeeper.png") +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"forceExit\":\"false\","
      "\n               \"costFactor\":\"Normal\","
      "\n               \"costToID\":\"20\","
      "\n               \"buybackPercentage\":\"0\","
      "\n               \"buyItemsSoldOnly\":\"false\","
      "\n               \"sellPrice\":\"0\","
      "\n               \"canID\":\"true\","
      "\n               \"canAppraiseGems\":\"true\","
      "\n               \"canAppraiseJewels\":\"true\","
      "\n               \"inventory\":["
      "\n                  {"
      "\n                     \"key\":\"7\","
      "\n                     \"itemID\":\"Long Sword\","
      "\n                     \"ready\":\"0\","
      "\n                     \"quantity\":\"3\","
      "\n                     \"identified\":\"0\","
      "\n                     \"charges\":\"0\","
      "\n                     \"cursed\":\"0\","
      "\n                     \"paid\":\"0\""
      "\n                  },"
      "\n                  {"
      "\n                     \"key\":\"0\","
      "\n                     \"itemID\":\"Unknown Thing\","
      "\n                     \"ready\":\"0\","
      "\n                     \"quantity\":\"0\","
      "\n                     \"identified\":\"0\","
      "\n                     \"charges\":\"0\","
      "\n                     \"cursed\":\"0\","
      "\n                     \"paid\":\"0\""
      "\n                  }"
      "\n               ]"
      "\n            }"
      "\n         },"
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Small Town\","
      "\n               \"eventID\":\"5\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"chains\":{\"shop\":\"6\"}"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  EXPECT_TARGET_DIALECT(run.output);
}

// Ids are 32-bit unsigned in the output: a town just below the top of the signed range numbers
// its services on past it instead of overflowing.
TEST(SmallTownTest, ServiceIdsGoOnPastTheSignedRange) {
  RunContext ctx;
  mapServicePictures(ctx);
  EventRun run = runLevelEvents(
      ctx, "{\"events\":[\n"
           "{\"id\":\"2147483646\",\"type\":\"Small Town\",\"details\":{\"has_tavern\":\"true\",\"has_vault\":\"true\"}}\n"
           "]}");
  EXPECT_FALSE(run.aborted);
  EXPECT_TRUE(contains(run.output, "\"eventType\":\"Tavern\",\n               \"eventID\":\"2147483647\","));
  EXPECT_TRUE(contains(run.output, "\"eventType\":\"Vault\",\n               \"eventID\":\"2147483648\","));
  EXPECT_TRUE(contains(run.output, "\"chains\":{\"tavern\":\"2147483647\",\"vault\":\"2147483648\"}"));
  EXPECT_EQ(static_cast<uint32_t>(ctx.level.nextEventId), 2147483649u);
}

// "The highest id plus 1" wraps to -2147483648, and the scan goes on comparing the later ids with
// that, so a smaller id after the largest one sets the counter again.
TEST(SmallTownTest, TheIdCounterWrapsAfterTheLargestId) {
  struct Case {
    const char* firstId;
    const char* secondId;
    const char* tavernId;
    const char* vaultId;
    uint32_t next;
  };
  const Case cases[] = {
      {"4", "2147483647", "2147483648", "2147483649", 2147483650u},
      {"2147483647", "5", "6", "7", 8u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.firstId) + ", " + c.secondId);
    RunContext ctx;
    mapServicePictures(ctx);
    EventRun run = runLevelEvents(
        ctx, std::string("{\"events\":[\n") +  //
                 "{\"id\":\"" + c.firstId + "\",\"type\":\"Camp\",\"details\":{}},\n" +
                 "{\"id\":\"" + c.secondId + "\",\"type\":\"Camp\",\"details\":{}},\n" +
                 "{\"type\":\"Small Town\",\"details\":{\"has_tavern\":\"true\",\"has_vault\":\"true\"}}\n]}");
    EXPECT_FALSE(run.aborted);
    EXPECT_TRUE(contains(run.output, std::string("\"eventType\":\"Tavern\",\n               \"eventID\":\"") +
                                         c.tavernId + "\","));
    EXPECT_TRUE(contains(run.output, std::string("\"eventType\":\"Vault\",\n               \"eventID\":\"") +
                                         c.vaultId + "\","));
    EXPECT_TRUE(contains(run.output, std::string("\"chains\":{\"tavern\":\"") + c.tavernId + "\",\"vault\":\"" +
                                         c.vaultId + "\"}"));
    EXPECT_EQ(static_cast<uint32_t>(ctx.level.nextEventId), c.next);
  }
}

TEST(SmallTownTest, CostModifiersAndTrainedClasses) {
  struct Case {
    const char* details;
    const char* templeCostFactor;
    const char* trainingCost;
    const char* shopCostFactor;
  };
  const Case cases[] = {
      {"\"traininghall_temple_cost_modifier\":\"Div 3\",\"shop_cost_modifier\":\"Div 2\"", "Div 3", "333", "Div 2"},
      {"\"traininghall_temple_cost_modifier\":\"Mult 1.5\",\"shop_cost_modifier\":\"Normal\"", "Mult 1.5", "1500",
       "Normal"},
      {"\"traininghall_temple_cost_modifier\":\"div 3\",\"shop_cost_modifier\":\"cheap\"", "Normal", "1000", "Free"},
      {"\"traininghall_temple_cost_modifier\":\"Free\"", "Free", "0", "Free"},
      {"\"shop_cost_modifier\":\"Div 2\"", "Normal", "1000", "Div 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    RunContext ctx;
    mapServicePictures(ctx);
    EventRun run = runLevelEvents(
        ctx, oneEventLevel("Small Town", std::string("\"has_temple\":\"true\",\"has_traininghall\":\"true\","
                                                     "\"has_shop\":\"true\",") +
                                             c.details));
    EXPECT_TRUE(contains(run.output, std::string("\"allowDonations\":\"true\",\n               \"costFactor\":\"") +
                                         c.templeCostFactor + "\","));
    EXPECT_TRUE(contains(run.output, std::string("\"cost\":\"") + c.trainingCost + "\","));
    EXPECT_TRUE(contains(run.output, std::string("\"forceExit\":\"false\",\n               \"costFactor\":\"") +
                                         c.shopCostFactor + "\","));
    // No class to train, no "highest_spell_level_offered", no "shop_items".
    EXPECT_TRUE(contains(run.output, "\"baseclasses\":[]"));
    EXPECT_TRUE(contains(run.output, "\"maxLevel\":\"0\","));
    EXPECT_TRUE(contains(run.output, "\"spellList\":[]"));
    EXPECT_TRUE(contains(run.output, "\"inventory\":[]"));
  }

  struct ClassCase {
    const char* details;
    const char* baseclasses;
  };
  const ClassCase classCases[] = {
      {"\"can_mage_train\":\"true\"",
       "\"baseclasses\":[\n                  {\"id\":\"magic-user\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"}\n"
       "               ]"},
      {"\"can_mage_train\":\"false\",\"can_thief_train\":\"2\"", "\"baseclasses\":[]"},
      {"\"can_thief_train\":\"1\",\"can_fighter_train\":\"true\",\"can_paladin_train\":\"true\"",
       "\"baseclasses\":[\n                  {\"id\":\"fighter\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"},\n"
       "                  {\"id\":\"paladin\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"},\n"
       "                  {\"id\":\"thief\",\"minLevel\":\"1\",\"maxLevel\":\"40\",\"whatever\":\"\"}\n"
       "               ]"},
  };
  for (const ClassCase& c : classCases) {
    SCOPED_TRACE(c.details);
    RunContext ctx;
    mapServicePictures(ctx);
    EventRun run =
        runLevelEvents(ctx, oneEventLevel("Small Town", std::string("\"has_traininghall\":\"true\",") + c.details));
    EXPECT_TRUE(contains(run.output, c.baseclasses));
  }
}

TEST(SmallTownTest, MissingKeysAreReportedUntilTheShopStep) {
  struct Case {
    const char* details;
    std::string errors;
  };
  const std::string before = missing("text", 3) + missing("tavern_tale", 3) + missing("picture", 3) +
                             missing("traininghall_temple_cost_modifier", 3) + missing("shop_cost_modifier", 3) +
                             missing("can_cleric_train", 3) + missing("can_fighter_train", 3) +
                             missing("can_mage_train", 3) + missing("can_paladin_train", 3) +
                             missing("can_ranger_train", 3) + missing("can_thief_train", 3);
  const Case cases[] = {
      // With a shop, nothing after "shop_items" is reported.
      {"\"has_inn\":\"1\",\"has_shop\":\"1\",\"has_tavern\":\"1\",\"has_temple\":\"1\",\"has_traininghall\":\"1\","
       "\"has_vault\":\"1\"",
       before + missing("shop_cost_modifier", 3) + missing("shop_items", 3)},
      // Without one, the temple and the training hall report their keys.
      {"\"has_inn\":\"1\",\"has_shop\":\"0\",\"has_tavern\":\"1\",\"has_temple\":\"1\",\"has_traininghall\":\"1\","
       "\"has_vault\":\"1\"",
       before + missing("traininghall_temple_cost_modifier", 3) + missing("highest_spell_level_offered", 3) +
           missing("traininghall_temple_cost_modifier", 3)},
      {"", missing("has_inn", 3) + missing("has_shop", 3) + missing("has_tavern", 3) + missing("has_temple", 3) +
               missing("has_traininghall", 3) + missing("has_vault", 3) + before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    RunContext ctx;
    mapServicePictures(ctx);
    EventRun run = runLevelEvents(ctx, oneEventLevel("Small Town", c.details));
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_TARGET_DIALECT(run.output);
  }
}

}  // namespace
}  // namespace zorv::test::services
