#include <gtest/gtest.h>

#include "events/ServiceEventFixture.hpp"
#include "events/Shop.hpp"

namespace zorv::test::services {
namespace {

TEST(ShopTest, WritesHeaderParticularAndInventory) {
  RunContext ctx;
  ctx.level.mapWidth = 4;
  ctx.level.mapHeight = 4;
  placeEvent(ctx, 2, 1, 5);
  ctx.design.artMap.rows = {{"Merchant", "merchant.png"}};
  ctx.design.itemNames.push_back("Long Sword");

  EventRun run = runLevelEvents(ctx,
      "{\"events\":[\n"
      "{\"id\":\"5\",\"type\":\"Shop\",\"trigger\":\"always\",\n"
      "\"details\":{\"force_backup_one_step\":\"true\",\"cost_modifier\":\"Mult 1.5\",\"picture\":\"Merchant\",\n"
      "\"items\":[{\"name\":\"Long Sword\",\"id\":\"12\"},{\"name\":\"Rope\",\"id\":\"3\"}]}}\n"
      "]}");

  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Shop\","
      "\n               \"eventID\":\"5\","
      "\n               \"xy\":[2,1]," +
      kAnySideControl + "," + smallPicture1("merchant.png") +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"forceExit\":\"true\","
      "\n               \"costFactor\":\"Mult 1.5\","
      "\n               \"costToID\":\"20\","
      "\n               \"buybackPercentage\":\"0\","
      "\n               \"buyItemsSoldOnly\":\"false\","
      "\n               \"sellPrice\":\"0\","
      "\n               \"canID\":\"true\","
      "\n               \"canAppraiseGems\":\"true\","
      "\n               \"canAppraiseJewels\":\"true\","
      "\n               \"inventory\":["
      "\n                  {"
      "\n                     \"key\":\"1\","
      "\n                     \"itemID\":\"Long Sword\","
      "\n                     \"ready\":\"0\","
      "\n                     \"quantity\":\"1\","
      "\n                     \"identified\":\"0\","
      "\n                     \"charges\":\"1\","
      "\n                     \"cursed\":\"0\","
      "\n                     \"paid\":\"0\""
      "\n                  },"
      "\n                  {"
      "\n                     \"key\":\"2\","
      "\n                     \"itemID\":\"Rope|3\","
      "\n                     \"ready\":\"0\","
      "\n                     \"quantity\":\"1\","
      "\n                     \"identified\":\"0\","
      "\n                     \"charges\":\"1\","
      "\n                     \"cursed\":\"0\","
      "\n                     \"paid\":\"0\""
      "\n                  }"
      "\n               ]"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(ShopTest, CostModifierAndPictureRule) {
  struct Case {
    const char* details;
    const char* eventKeys;
    const char* costFactor;
    const char* pictureFile;  // nullptr: no "picture1" at all
  };
  const Case cases[] = {
      {"\"cost_modifier\":\"Div 3\",\"picture\":\"Stall\"", "", "Div 3", "Stall"},
      {"\"cost_modifier\":\"normal\",\"picture\":\"Stall\"", "", "Free", "Stall"},
      {"\"picture\":\"Stall\"", "", "Free", "Stall"},
      // An empty name still makes a small picture.
      {"\"cost_modifier\":\"Normal\",\"picture\":\"\"", ",\"picture\":\"Sign\"", "Normal", ""},
      // Without a "picture" of its own the shop keeps the event's.
      {"\"cost_modifier\":\"Mult 100\"", ",\"picture\":\"Sign\"", "Mult 100", "Sign"},
      {"\"cost_modifier\":\"Mult 100\"", "", "Mult 100", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    RunContext ctx;
    ctx.design.artMap.rows = {{"Stall", "Stall"}, {"Sign", "Sign"}, {"", ""}};
    EventRun run = runLevelEvents(ctx, oneEventLevel("Shop", c.details, c.eventKeys));
    EXPECT_TRUE(contains(run.output, std::string("\"costFactor\":\"") + c.costFactor + "\","));
    if (c.pictureFile) {
      EXPECT_TRUE(contains(run.output, smallPicture1(c.pictureFile)));
    } else {
      EXPECT_FALSE(contains(run.output, "\"picture1\""));
    }
    // The constant members never depend on the source.
    EXPECT_TRUE(contains(run.output,
                         "\"costToID\":\"20\","
                         "\n               \"buybackPercentage\":\"0\","
                         "\n               \"buyItemsSoldOnly\":\"false\","
                         "\n               \"sellPrice\":\"0\","
                         "\n               \"canID\":\"true\","
                         "\n               \"canAppraiseGems\":\"true\","
                         "\n               \"canAppraiseJewels\":\"true\","
                         "\n               \"inventory\":[]"));
  }
}

TEST(ShopTest, ReportsMissingKeysUntilTheItemList) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Shop", ""));
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("cost_modifier", 3) + missing("picture", 3));
  EXPECT_TRUE(contains(run.output, "\"forceExit\":\"false\",\n               \"costFactor\":\"Free\","));
  EXPECT_TRUE(contains(run.output, "\"inventory\":[]"));
}

TEST(ShopTest, ApplyCostFactorOverEveryRow) {
  struct Case {
    const char* name;
    int32_t cost;
  };
  const Case cases[] = {
      {"Free", 0},        {"Div 100", 10},    {"Div 50", 20},      {"Div 20", 50},     {"Div 10", 100},
      {"Div 5", 200},     {"Div 4", 250},     {"Div 3", 333},      {"Div 2", 500},     {"Div 1.5", 666},
      {"Normal", 1000},   {"Mult 1.5", 1500}, {"Mult 2", 2000},    {"Mult 3", 3000},   {"Mult 4", 4000},
      {"Mult 5", 5000},   {"Mult 10", 10000}, {"Mult 20", 20000},  {"Mult 50", 50000}, {"Mult 100", 100000},
      {"normal", 1000},   {"", 1000},         {"Div 3 ", 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(applyCostFactor(1000, c.name), c.cost) << c.name;
  // Divisions truncate toward zero, as integer division does.
  EXPECT_EQ(applyCostFactor(-1000, "Div 3"), -333);
  EXPECT_EQ(applyCostFactor(7, "Div 1.5"), 4);
  EXPECT_EQ(applyCostFactor(7, "Mult 1.5"), 10);
  // A fee beyond the 32-bit range stops at its largest value.
  EXPECT_EQ(applyCostFactor(INT32_MAX, "Mult 100"), INT32_MAX);
}

}  // namespace
}  // namespace zorv::test::services
