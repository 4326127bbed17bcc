// The Combat Treasure event.
#include <utility>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/Goods.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

struct CombatTreasureRecord : EventRecord {
  ItemList items;
  MoneyRecord money;

  void read(RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Not optional: every missing key is reported.
void CombatTreasureRecord::read(RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, CombatTreasureEvent);
  readTreasureMoney(details, money);
  // Slots are numbered from 1 to 8 in the source. A slot without an item name is skipped whole, so
  // its quantity is not looked up either.
  for (int32_t slot = 1; slot <= 8; ++slot) {
    ItemEntry entry;
    if (!details.readString(NumberedName("item_", slot), entry.itemID)) continue;
    // The key keeps the source slot number, not the position in the list: with only "item_1" and
    // "item_3" present, the two entries get keys 1 and 3.
    entry.key = slot;
    details.readInt(NumberedName("item_", slot, "_quantity"), entry.quantity);
    items.entries.push_back(std::move(entry));
  }
}

// The money is written straight into "particular" beside the "items" member, so both share one
// object.
void CombatTreasureRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  money.write(writer);
  items.write(writer, "items");
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Combat Treasure", convertRecord<CombatTreasureRecord>}};

}  // namespace

EventTypeRows combatTreasureRows() { return kRows; }

}  // namespace zorv
