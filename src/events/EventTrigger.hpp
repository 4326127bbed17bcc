#pragma once
// When an event fires ("control") and where an event sends the party.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

class JReader;
class JWriter;
struct RunContext;
struct SpecialText;

struct EventTrigger {
  int32_t onceOnly = 0;
  int32_t chainCondition = 0;  // 0 always, 1 if happens, 2 if does not happen
  int32_t triggerType = 0;     // index into EventTriggerNames
  int32_t facing = 0;          // index into DirectionSetNames
  std::string race;
  std::string className;
  int32_t quest = -1;
  int32_t chance = 100;
  int32_t specialItem = -1;
  int32_t specialKey = -1;
  uint32_t spellClass = 0;
  uint32_t spellLevel = 0;
  std::string vrixData;
  int32_t vrixBinary = 0;

  void read(JReader& eventCursor);
  void write(JWriter& writer) const;
  // The number of a special key, item or quest text into the field of its kind; none: unchanged.
  void setSpecialNumber(const SpecialText& special);
};

struct EventDestination {
  int32_t executeAtDestination = 0;
  int32_t facing = 4;  // index into FacingNames
  int32_t entryPoint = -1;
  int32_t level = 0;   // counted from 0
  int32_t x = 0;
  int32_t y = 0;

  void read(const RunContext& ctx, JReader& cursor, std::string_view executeKey, std::string_view xKey,
            std::string_view yKey, std::string_view facingKey);
  void write(JWriter& writer, std::string_view name) const;
};

}  // namespace zorv
