#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

// One above the largest id of the level's "events" elements, whether or not an element converts,
// and 1 again at each level. The golden cases events_next_event_id and events_dispatch hold the
// levels and their files; here the counter each level leaves.
TEST(NextEventId, OneAboveTheLargestIdOfTheLevel) {
  // Ids 3, 9 and 4; no events; the largest id, past which the 32-bit two's-complement counter
  // wraps; 0 alone; the wrapped counter against a later id; -5 and 1.
  EXPECT_EQ(nextEventIdsByLevel("events_next_event_id"), (std::vector<int32_t>{10, 1, INT32_MIN, 1, -6, 2}));
  // Every source type without an id; ids up to 6; no "events" member; ids up to 5.
  EXPECT_EQ(nextEventIdsByLevel("events_dispatch"), (std::vector<int32_t>{1, 7, 1, 6}));
}

// Whole levels holding one event of each type, whose level files the golden cases
// events_encounter_party_npc_chain_question and events_password_logic_movement_items hold (the
// small town and its services: SmallTownTest); here the id counter they leave.
TEST(EventDispatch, EncounterPartyNpcChainAndQuestionLevel) {
  RunContext ctx;
  ctx.level.mapWidth = 5;
  ctx.level.mapHeight = 4;
  // Event k stands in cell ((k - 1) % 5, (k - 1) / 5).
  for (int32_t id = 1; id <= 17; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.design.artMap.rows = {{"Orcs", "orcs.png"}, {"Tent", "tent.png"}, {"Door", "door.png"}};

  convertGoldenLevelEvents(ctx, "events_encounter_party_npc_chain_question", "Level001.txt");
  EXPECT_EQ(ctx.level.nextEventId, 18);
}

TEST(EventDispatch, PasswordLogicMovementAndItemLevel) {
  RunContext ctx;
  ctx.level.mapWidth = 5;
  ctx.level.mapHeight = 3;
  ctx.level.currentLevelIndex = 1;
  for (int32_t id = 1; id <= 13; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.design.artMap.rows = {{"Door", "door.png"},     {"Sign", "sign.png"},   {"Chest", "chest.png"},
                     {"Portal", "portal.png"}, {"Tower", "tower.png"}, {"Scroll", "scroll.png"}};

  convertGoldenLevelEvents(ctx, "events_password_logic_movement_items", "Level002.txt");
  EXPECT_EQ(ctx.level.nextEventId, 14);
}

}  // namespace
}  // namespace zorv::test
