#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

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

// The golden case events_small_town_runs holds the other runs of a town, one a level, since a
// town numbers its services on from its level's highest id; here, the id each level leaves next.
uint32_t nextEventIdAfterLevel(size_t index) {
  ParsedJson json(goldenFile("events_small_town_runs", "input/design.json"));
  EXPECT_EQ(json.status(), 0) << "test input does not parse";
  JReader design = json.cursor();
  RunContext ctx;
  ConsoleCapture capture;
  size_t at = 0;
  design.forEachElement("levels", [&](JReader& level) {
    if (at++ != index) return;
    writeJson([&](JWriter& writer) {
      writer.openObject();
      writer.beginObject("levelData");
      convertLevelEvents(ctx, level, writer);
      writer.endObject();
      writer.endObject();
    });
  });
  EXPECT_GT(at, index) << "no level " << index + 1;
  return static_cast<uint32_t>(ctx.level.nextEventId);
}

TEST(SmallTownTest, ServicesTakeTheIdsAfterTheLevelsHighest) {
  struct Case {
    size_t level;
    uint32_t next;
  };
  const Case cases[] = {
      {0, 6},            // a town without services takes no id
      {1, 13},           // later towns and events take the following ids
      {3, 2147483649u},  // ids go on past the signed range
      // The highest id plus 1 wraps to the smallest, and the later ids are compared with that.
      {4, 2147483650u},
      {5, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(nextEventIdAfterLevel(c.level), c.next) << "level " << c.level + 1;
}

}  // namespace
}  // namespace zorv::test
