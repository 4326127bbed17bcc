// The Give Treasure event.
#include <utility>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/Goods.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

// The treasure is held as money and an item list, which write their own members. No source key
// sets silentGiveToActiveChar, so it is written as false.
struct GiveTreasureRecord : EventRecord {
  int32_t silentGiveToActiveChar = 0;
  ItemList items;
  MoneyRecord money;

  void read(RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void GiveTreasureRecord::read(RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, GiveTreasureEvent);
  readPictureName(details, "picture", picture1);  // also makes the reads below quiet
  readTreasureMoney(details, money);
  int32_t identified = 0;
  // One value for the whole event, copied into each item below.
  details.readInt("items_are_identified", identified);
  // The key is the slot number, not a running count. With "item_1" and "item_3" filled and
  // "item_2" set to "none", the entries get keys 1 and 3; an absent slot is skipped and does not
  // end the loop.
  for (int32_t slot = 1; slot <= 8; ++slot) {
    ItemEntry entry;
    if (!details.readString(NumberedName("item_", slot), entry.itemID)) continue;
    if (entry.itemID.empty() || entry.itemID == "none") continue;
    entry.key = slot;
    details.readInt(NumberedName("item_", slot, "_quantity"), entry.quantity);
    entry.identified = identified;
    items.entries.push_back(std::move(entry));
  }
}

// Writing the money can end the run when there are too many gems or jewels.
void GiveTreasureRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  money.write(writer);
  writer.writeBool("silentGiveToActiveChar", silentGiveToActiveChar != 0);
  items.write(writer, "items");
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Give Treasure", convertRecord<GiveTreasureRecord>}};

}  // namespace

EventTypeRows giveTreasureRows() { return kRows; }

}  // namespace zorv
