#pragma once
// One level's state while it is converted: the cell grid with its map size, the entry points, the
// level's index and the next free event id. The run's own copy also keeps every level's entry
// points for the global data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "run/CellGrid.hpp"

namespace zorv {

struct EntryPoint {
  int32_t id = 0;
  std::string facing;  // first character upper-cased
  int32_t x = 0;
  int32_t y = 0;
};

struct LevelEntry {
  int32_t levelId = 0;
  std::vector<EntryPoint> entryPoints;
};

// One entry per converted level, in conversion order; never cleared during the run.
using LevelEntryDirectory = std::vector<LevelEntry>;

struct LevelState {
  // The grid keeps what earlier levels left. Made with the run's context (a level's own state
  // kept for later needs none).
  std::unique_ptr<LevelCellGrid> cellGrid;
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  int32_t currentLevelIndex = 0;
  LevelEntryDirectory entryDirectory;
  int32_t nextEventId = 1;  // the events' conversion: the next free event id

  // What a level converted on its own leaves for the run, as if the run had converted it: its
  // entry points added, the rest taken over. The grid stays.
  void follow(LevelState&& level) {
    for (LevelEntry& entry : level.entryDirectory) entryDirectory.push_back(std::move(entry));
    mapWidth = level.mapWidth;
    mapHeight = level.mapHeight;
    currentLevelIndex = level.currentLevelIndex;
    nextEventId = level.nextEventId;
  }
};

}  // namespace zorv
