// A level holding one event of every password, quest stage, text statement, vault, who pays,
// who tries, utilities, movement, sounds, special item and take-party-items type, against the
// level file written out by hand (tests/golden/events_b_level).
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(EventsBLevelTest, OneEventOfEachTypeByteForByte) {
  RunContext ctx;
  ctx.mapWidth = 5;
  ctx.mapHeight = 3;
  ctx.currentLevelIndex = 1;
  // Event k stands in cell ((k - 1) % 5, (k - 1) / 5).
  for (int32_t id = 1; id <= 13; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.artMap.rows = {{"Door", "door.png"},     {"Sign", "sign.png"},   {"Chest", "chest.png"},
                     {"Portal", "portal.png"}, {"Tower", "tower.png"}, {"Scroll", "scroll.png"}};

  expectLevelFileOf(ctx, "events_b_level");
  EXPECT_EQ(ctx.nextEventId, 14);
}

}  // namespace
}  // namespace zorv::test::eventsB
