#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace zorv
