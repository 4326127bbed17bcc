#pragma once
// The Training Hall event, also a service that a small town builds.
#include <cstdint>
#include <string>
#include <vector>

#include "events/EventRecord.hpp"

namespace zorv {

struct TrainingEntry {
  std::string id;  // base class name
  int32_t minLevel = 0;
  int32_t maxLevel = 0;
  std::string whatever;
};

struct TrainingHallRecord : EventRecord {
  int32_t forceExit = 0;
  std::vector<TrainingEntry> baseclasses;
  int32_t cost = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace zorv
