// The HealParty event.
#include <array>
#include <string_view>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// The position in this array is the stored code, so reordering the names changes what an adjustHP
// value means; 2 stands for "Set to Percent of Max".
constexpr std::array<std::string_view, 3> HealAdjustNames = {
    "Add to Current", "Add Percent of Max", "Set to Percent of Max"};

struct HealPartyRecord : EventRecord {
  int32_t healHP = 0;
  int32_t healDrain = 0;
  int32_t healCurse = 0;
  uint8_t chance = 0;
  int32_t HP = 0;
  uint8_t adjustHP = 0;  // index into HealAdjustNames
  int32_t who = 0;       // index into AffectsNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The three flags come straight from "details", while the target, the chance and the adjustment
// sit in nested objects that may be absent.
void HealPartyRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, HealPartyEvent);
  details.loadBoolInt("healHP", healHP);
  details.loadBoolInt("healDrain", healDrain);
  details.loadBoolInt("healCurse", healCurse);
  details.optional = true;
  if (details.enterObject("affects")) {
    details.loadEnum("who", who, AffectsNames);
    details.readByte("chance", chance);
    // Leaves only what was entered: an unpaired leave() would move the cursor out of "details",
    // and the "adjustment" lookup below would start from the wrong place.
    details.leave();
  }
  if (details.enterObject("adjustment")) {
    details.readInt("HP", HP);
    details.loadEnumByte("adjustHP", adjustHP, HealAdjustNames);
    details.leave();
  }
}

// Both nested objects are written even when the source had neither. The fields then hold their
// defaults, so HP is 0 and adjustHP is row 0, "Add to Current".
void HealPartyRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("healHP", healHP != 0);
  writer.writeBool("healDrain", healDrain != 0);
  writer.writeBool("healCurse", healCurse != 0);
  writer.oneLineObject("affects", [&] {
    writer.writeEnum("who", static_cast<uint32_t>(who), AffectsNames);
    writer.writeByte("chance", chance);
  });
  writer.oneLineObject("adjustment", [&] {
    writer.writeInt("HP", HP);
    writer.writeEnumByte("adjustHP", adjustHP, HealAdjustNames);
  });
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"HealParty", convertRecord<HealPartyRecord>}};

}  // namespace

EventTypeRows healPartyRows() { return kRows; }

}  // namespace zorv
