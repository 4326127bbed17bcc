/*
 * Checks how an event id is turned into the map cell that holds it. The lookup works by scanning
 * the grid or, once the level has been indexed, through that index, and both ways must give the
 * same cell. The tests fix the choice among repeated ids, the limits of the search and the
 * agreement of the two ways.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "events/EventRecord.hpp"
#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

TEST(EventPosition, LastColumnWinsAndFirstRowWithinIt) {
  RunContext ctx;
  ctx.level.mapWidth = 10;
  ctx.level.mapHeight = 10;
  placeEvent(ctx, 2, 7, 5);
  placeEvent(ctx, 5, 3, 5);
  placeEvent(ctx, 5, 1, 5);
  placeEvent(ctx, 9, 9, 6);
  // Id 5 stands at (2,7), (5,3) and (5,1). Column 5 beats column 2, and row 1 beats row 3 within
  // it.
  EventPosition p = findEventPosition(ctx, 5);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 1);
  p = findEventPosition(ctx, 6);
  EXPECT_EQ(p.x, 9);
  EXPECT_EQ(p.y, 9);
  // An id that is nowhere on the map gives -1 for both coordinates.
  p = findEventPosition(ctx, 8);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
}

TEST(EventPosition, OnlyTheCurrentMapSizeIsSearched) {
  struct Case {
    // The event stands at (4,4), so a 4x4 map with cells 0 to 3 misses it and a 5x5 map just
    // reaches it.
    int32_t width, height, x, y;
  } cases[] = {{0, 10, -1, -1}, {10, 0, -1, -1}, {4, 4, -1, -1}, {5, 5, 4, 4}, {100, 100, 4, 4}};
  for (const Case& c : cases) {
    RunContext ctx;
    ctx.level.mapWidth = c.width;
    ctx.level.mapHeight = c.height;
    placeEvent(ctx, 4, 4, 3);
    EventPosition p = findEventPosition(ctx, 3);
    EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height;
  }
}

TEST(EventPosition, TheLevelIndexPicksTheSameCellsAsTheScan) {
  RunContext ctx;
  ctx.level.mapWidth = 37;
  ctx.level.mapHeight = 23;
  // Small ids (0 included) and ids on and past the edges of the small ones' table.
  const int32_t farIds[] = {-7, 4095, 4096, 70000, INT32_MIN, INT32_MAX, -1, 65536};
  const int32_t farCount = static_cast<int32_t>(sizeof farIds / sizeof farIds[0]);
  // A fixed seed and wrapping unsigned arithmetic give the same grid on each run.
  uint32_t seed = 12345;
  // The grid is filled beyond the 37x23 map, so an index that took in outside cells would pick a
  // later column and fail.
  for (int32_t x = 0; x < 100; ++x) {
    for (int32_t y = 0; y < 100; ++y) {
      seed = seed * 1103515245u + 12345u;
      // Picks 0 to 39 serve as ids themselves; 40 to 47 select one of the eight far ids.
      const auto pick = static_cast<int32_t>((seed >> 16) % (40 + farCount));  // ids repeat
      placeEvent(ctx, x, y, pick < 40 ? pick : farIds[pick - 40]);
    }
  }
  std::vector<int32_t> ids(farIds, farIds + farCount);
  // -2, 40, 41 and 4094 are never placed, so the index must also agree on ids that are not found.
  for (int32_t id = -2; id <= 41; ++id) ids.push_back(id);
  ids.push_back(4094);
  std::vector<EventPosition> scanned;
  // The scan results must be collected before the index is built, or the index would be compared
  // with itself.
  for (int32_t id : ids) scanned.push_back(findEventPosition(ctx, id));
  indexEventPositions(ctx);
  for (size_t i = 0; i < ids.size(); ++i) {
    EventPosition p = findEventPosition(ctx, ids[i]);
    EXPECT_EQ(p.x, scanned[i].x) << ids[i];
    EXPECT_EQ(p.y, scanned[i].y) << ids[i];
  }
}

}  // namespace
}  // namespace zorv::test
