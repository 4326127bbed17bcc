#pragma once
// The temple and the training hall, as events of their own and as services of a small town.
#include <cstdint>
#include <string>
#include <vector>

#include "events/EventRecord.hpp"

namespace zorv {

struct TempleSpell {
  std::string name;  // the whole "name|class|level|number" text
  int32_t memorized = 0;
  int32_t level = 0;
  int32_t selected = 0;
};

struct TempleSpellbook {
  int32_t useLimits = 1;
  std::vector<TempleSpell> spells;
};

struct TempleRecord : EventRecord {
  int32_t forceExit = 1;
  int32_t allowDonations = 1;
  int32_t costFactor = 10;  // index into CostFactorNames: "Normal"
  int32_t maxLevel = 7;
  int32_t donationTrigger = 0;
  int32_t totalDonation = 0;
  uint32_t donationChain = 0;
  TempleSpellbook spellbook;

  // Appends every temple spell of level maxSpellLevel or lower, in the temple's order.
  void fillSpellList(int32_t maxSpellLevel);
  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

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
