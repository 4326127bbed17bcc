// A level holding one event of every encounter, party, NPC, journal, chain, random, tour, rest
// and question type, against the level file written out by hand (tests/golden/events_a_level).
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(EventsALevelTest, OneEventOfEachTypeByteForByte) {
  RunContext ctx;
  ctx.mapWidth = 5;
  ctx.mapHeight = 4;
  // Event k stands in cell ((k - 1) % 5, (k - 1) / 5).
  for (int32_t id = 1; id <= 17; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.artMap.rows = {{"Orcs", "orcs.png"}, {"Tent", "tent.png"}, {"Door", "door.png"}};

  expectLevelFileOf(ctx, "events_a_level");
  EXPECT_EQ(ctx.nextEventId, 18);
}

}  // namespace
}  // namespace zorv::test::eventsA
