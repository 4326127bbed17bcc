#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "run/LevelState.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

// One element of "config"."rest_events"; kept for the level being converted only.
struct ZoneRestSetting {
  int32_t chance = 0;
  int32_t restEvent = 0;
  int32_t zoneId = 0;
  int32_t minuteInterval = 0;
  int32_t restingAllowed = 0;

  void read(JReader& element);
};
using ZoneRestSettings = std::vector<ZoneRestSetting>;

// The level's art names that every zone carries.
struct ZoneArt {
  std::string indoorCombatArt;
  std::string outdoorCombatArt;
  std::string campPicture;
  std::string treasurePicture;
};

ZoneRestSettings readZoneRestSettings(JReader& config);
// Writes "entryPoints" and fills the level's directory entry with them.
void writeEntryPoints(JReader& config, JWriter& writer, LevelEntry& level);
// The design's zones, then the fixed zones 9 to 16.
void writeZones(const RunContext& ctx, JReader& config, JWriter& writer, const ZoneRestSettings& rest,
                const ZoneArt& art);
void writeStepEvents(JReader& config, JWriter& writer);

}  // namespace zorv
