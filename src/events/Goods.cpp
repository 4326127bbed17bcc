/*
 * Reads and writes the money and item lists that events and other records carry. Gems and jewels
 * are kept as lots with a count, but written as one element per piece, so the write checks the
 * totals before it starts. Items come either from a source array through ItemList::read or from
 * entries an event builds itself, and both go out through the same write.
 */
#include "events/Goods.hpp"

#include "databases/Items.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// One line is written per gem or jewel: a slip such as 2147483647 in the design would otherwise
// write until the disk is full.
constexpr int64_t kMaxGemsOrJewels = 100000;

// Sums in 64 bits, since two large lots already exceed 32. Negative lots count as nothing, just as
// the loop in writeLots skips them: 3, -2 and 4 give 7.
int64_t countOf(const std::vector<MoneyLot>& lots) {
  int64_t total = 0;
  for (const MoneyLot& lot : lots) {
    if (lot.value > 0) total += lot.value;
  }
  return total;
}

// The ids run on across the lots and the source ids are not used: lots of 2 and 3 give ids 0 to 4,
// each with value 1. An empty list still writes an empty array.
void writeLots(JWriter& writer, std::string_view name, const std::vector<MoneyLot>& lots) {
  writer.beginArray(name);
  int32_t running = 0;
  for (const MoneyLot& lot : lots) {
    for (int32_t i = 0; i < lot.value; ++i) {
      writer.oneLineElement([&] {
        writer.writeInt("id", running++);
        writer.writeInt("value", 1);
      });
    }
  }
  writer.endArray();
}

void readLots(JReader& cursor, std::string_view name, std::vector<MoneyLot>& lots) {
  cursor.forEachElement(name, [&](JReader& element) {
    MoneyLot lot;
    element.readInt("id", lot.id);
    element.readInt("value", lot.value);
    lots.push_back(lot);
  });
}

}  // namespace

void MoneyRecord::read(JReader& cursor) {
  // Without "money" the record stays empty and the cursor stays on the entry.
  if (!cursor.enterObject("money")) return;
  cursor.readIntArray("coins", coins.data(), static_cast<int>(coins.size()));
  readLots(cursor, "gems", gems);
  readLots(cursor, "jewels", jewels);
  // Pairs with enterObject, so the caller's next read is on the entry again.
  cursor.leave();
}

void MoneyRecord::write(JWriter& writer) const {
  // Both limits are tested before the object is opened; exactly 100000 pieces still pass.
  if (countOf(gems) > kMaxGemsOrJewels) fatalError("Too many gems");
  if (countOf(jewels) > kMaxGemsOrJewels) fatalError("Too many jewels");
  writer.beginObject("money");
  bool anyCoins = false;
  for (int32_t c : coins) anyCoins = anyCoins || c != 0;
  if (anyCoins) writer.writeIntArray("coins", coins.data(), static_cast<int>(coins.size()));
  writeLots(writer, "gems", gems);
  writeLots(writer, "jewels", jewels);
  writer.endObject();
}

// Keys count the elements from 1 and start over with each call, so reading a second array into the
// same list would repeat them. The fields the source is not asked for get fixed values, among them
// one charge and a quantity of 1.
void ItemList::read(const RunContext& ctx, JReader& cursor, std::string_view name) {
  cursor.optional = true;
  int32_t position = 0;
  cursor.forEachElement(name, [&](JReader& element) {
    std::string itemName;
    std::string id;
    element.readString("name", itemName);
    element.readString("id", id);
    ItemEntry entry;
    entry.key = ++position;
    // A name the items database does not know keeps its source id, so it stays unique.
    entry.itemID = itemNameExists(ctx, itemName) ? itemName : itemName + "|" + id;
    entry.ready = 0;
    entry.quantity = 1;
    entry.identified = 0;
    entry.charges = 1;
    entry.cursed = 0;
    entry.paid = 0;
    entries.push_back(std::move(entry));
  });
}

void ItemList::write(JWriter& writer, std::string_view name) const {
  writer.beginArray(name);
  for (const ItemEntry& entry : entries) {
    writer.beginElement();
    writer.openObject();
    writer.writeInt("key", entry.key);
    writer.writeString("itemID", entry.itemID);
    writer.writeInt("ready", entry.ready);
    writer.writeInt("quantity", entry.quantity);
    writer.writeInt("identified", entry.identified);
    writer.writeInt("charges", entry.charges);
    writer.writeByte("cursed", entry.cursed);
    writer.writeInt("paid", entry.paid);
    writer.endObject();
  }
  writer.endArray();
}

// The three reads share one variable, so a number is taken only when its own read succeeds;
// otherwise the gem count could end up as platinum. A "gems" of 5 becomes one lot, which is later
// written as five elements.
void readTreasureMoney(JReader& details, MoneyRecord& money) {
  int32_t value = 0;
  if (details.readInt("gems", value)) money.gems.push_back(MoneyLot{value, 0});
  if (details.readInt("platinum", value)) money.coins[0] = value;
  if (details.readInt("jewelry", value)) money.jewels.push_back(MoneyLot{value, 0});
}

}  // namespace zorv
