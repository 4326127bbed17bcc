#pragma once
// The Temple event, also a service that a small town builds.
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

}  // namespace zorv
