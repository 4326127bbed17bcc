#pragma once
// A level's map: its cells read into the grid, the overland backdrops, the grid written out.
#include <cstdint>

#include "art/ArtMap.hpp"
#include "run/CellGrid.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

// The cells of the level's "map_grid" (the cursor is on the level), each as its element says.
void readMapCells(RunContext& ctx, const JReader& level, const WallSlotTable& walls,
                  const BackdropSlotTable& backdrops);
// Wilderness cells that border a blocked side take backdrop "1".
void applyOverlandBackdrops(RunContext& ctx);
void applyOverlandBackdrops(LevelCellGrid& grid, int32_t mapWidth, int32_t mapHeight);
// The cells that one level listed in its own grid (see LevelCellGrid::listing), laid over the
// run-wide grid as reading them there would have left it.
void mergeListedCells(LevelCellGrid& runWide, const LevelCellGrid& level);
// The member "map_grid": the current map, row by row, west to east.
void writeMapGrid(const RunContext& ctx, JWriter& writer);

}  // namespace zorv
