#pragma once
// The run-wide cell grid: 100 x 100 cells, made once, never cleared between levels.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <string_view>
#include <vector>

#include "art/ArtMap.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

struct MapCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t jsonLine = 0;
  int32_t eventId = 0;
  std::string backdrop;
  int32_t zone = 0;
  int32_t wallNorth = 0;
  std::string blockNorth;
  int32_t wallEast = 0;
  std::string blockEast;
  int32_t wallSouth = 0;
  std::string blockSouth;
  int32_t wallWest = 0;
  std::string blockWest;
};

struct LevelCellGrid {
  static constexpr int32_t kSize = 100;
  std::vector<MapCell> cells = std::vector<MapCell>(kSize * kSize);
  // While a level's events are converted: event id -> the cell the position search picks, so
  // that placing an event does not scan the whole map.
  std::unordered_map<int32_t, std::pair<int32_t, int32_t>> eventIndex;
  bool eventIndexValid = false;

  MapCell& at(int32_t x, int32_t y) { return cells[static_cast<size_t>(x * kSize + y)]; }
  const MapCell& at(int32_t x, int32_t y) const { return cells[static_cast<size_t>(x * kSize + y)]; }
};

// The target's text for a design blockage name; "????" for a name outside the table.
std::string blockageText(std::string_view name);
// One element of "map_grid"; the cursor has entered the element with optional set.
void readMapCell(RunContext& ctx, JReader& cell, const WallSlotTable& walls, const BackdropSlotTable& backdrops);
// Wilderness cells that border a blocked side take backdrop "1".
void applyOverlandBackdrops(RunContext& ctx);
// The member "map_grid": the current map, row by row, west to east.
void writeMapGrid(const RunContext& ctx, JWriter& writer);

}  // namespace zorv
