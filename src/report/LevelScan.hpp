#pragma once
// What the report draws of a level, read back from the level's file as written: the engine loads
// that file, so the map shows what the engine will show, not what the design meant.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct ScannedSide {
  int32_t wall = 0;   // the wall slot, 0 for none
  int32_t block = 0;  // a row of ScannedLevel::blocks
};

struct ScannedCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;       // the design line of the cell
  int32_t backdrop = -1;  // a row of ScannedLevel::backdropTexts, -1 for none
  int32_t zone = 0;
  ScannedSide sides[4];  // north, east, south, west
};

struct ScannedEvent {
  int32_t id = 0;
  int32_t x = -1;  // -1: on no cell of the map
  int32_t y = -1;
  int32_t line = 0;
  std::string type;
  std::string trigger;
};

struct ScannedWall {
  std::string wallFile;
  std::string doorFile;
  std::string overlayFile;
};

struct ScannedEntry {
  int32_t index = 0;
  std::string facing;
  int32_t x = 0;
  int32_t y = 0;
};

struct ScannedLevel {
  bool read = false;  // false: the file is missing or not what a level file looks like
  int32_t id = 0;
  int32_t line = 0;  // the design line of the level
  int32_t width = 0;
  int32_t height = 0;
  int32_t overland = 0;
  std::string name;
  std::vector<ScannedEntry> entries;
  std::vector<ScannedCell> cells;
  std::vector<std::string> blocks;         // the blockage texts, first seen first
  std::vector<std::string> backdropTexts;  // the cells' backdrop texts, first seen first
  std::vector<std::pair<int32_t, std::string>> zones;  // id, name
  std::vector<ScannedEvent> events;
  std::vector<ScannedWall> walls;         // by wall slot
  std::vector<std::string> backgrounds;  // by backdrop slot
};

// The level in a level file's text; what does not scan is left out (read stays false when not
// even the level's head is there).
ScannedLevel scanLevelFile(std::string_view text);

struct ScannedStart {
  bool read = false;
  int32_t level = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t facing = 0;  // 0 north, 1 east, 2 south, 3 west
};

// The party's start in the text of the global data file.
ScannedStart scanGlobalFile(std::string_view text);

}  // namespace zorv
