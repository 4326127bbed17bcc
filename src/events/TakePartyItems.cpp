// The TakePartyItems event.
#include <array>
#include <string_view>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/Goods.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// Read and write share this table, so the stored bits keep one meaning on the way through. The
// byte that holds them has room for eight flags.
constexpr std::array<std::string_view, 4> TakeWhatNames = {"Inventory", "Money", "Gems", "Jewelry"};

// Carries the event from design to target almost field by field: read and write use the same key
// names in the same order, so a field added to one needs its counterpart in the other.
struct TakePartyItemsRecord : EventRecord {
  int32_t putItemsInVault = 0;
  // Has a meaning only while putItemsInVault is nonzero; otherwise it stays 0 and is not written.
  uint8_t whichVault = 0;
  int32_t mustHitReturn = 0;
  uint8_t takeWhat = 0;          // bits over TakeWhatNames
  int32_t takeFrom = 0;          // index into TakeFromNames
  int32_t itemsQuantity = 0;     // index into QuantityTypeNames
  int32_t moneyQuantity = 0;     // index into QuantityTypeNames
  int32_t gemsQuantity = 0;      // index into QuantityTypeNames
  int32_t jewelryQuantity = 0;   // index into QuantityTypeNames
  // Each of the four amounts goes with the quantity type of the same name above, and money also
  // with moneyType. The amounts are stored as read, with no check against their quantity type.
  int32_t money = 0;
  int32_t gems = 0;
  int32_t jewelry = 0;
  int32_t items = 0;
  int32_t moneyType = 0;  // index into MoneyTypeNames
  ItemList itemList;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void TakePartyItemsRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TakePartyItemsEvent);
  details.loadBoolInt("putItemsInVault", putItemsInVault);
  // Depends on the flag read just before, so the two lines must keep this order. A design that
  // does not use the vault is never asked for the vault number.
  if (putItemsInVault != 0) details.readByte("whichVault", whichVault);
  details.loadBoolInt("mustHitReturn", mustHitReturn);
  details.readFlagListByte("takeWhat", takeWhat, TakeWhatNames);
  details.loadEnum("takeFrom", takeFrom, TakeFromNames);
  details.loadEnum("moneyType", moneyType, MoneyTypeNames);
  details.readInt("money", money);
  details.loadEnum("moneyQuantity", moneyQuantity, QuantityTypeNames);
  details.readInt("jewelry", jewelry);
  details.loadEnum("jewelryQuantity", jewelryQuantity, QuantityTypeNames);
  details.readInt("gems", gems);
  details.loadEnum("gemsQuantity", gemsQuantity, QuantityTypeNames);
  details.readInt("items", items);
  details.loadEnum("itemsQuantity", itemsQuantity, QuantityTypeNames);
  // Read whatever takeWhat holds, so a list can be present even when the inventory flag is not
  // set.
  itemList.read(ctx, details, "itemList");
}

void TakePartyItemsRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("putItemsInVault", putItemsInVault != 0);
  // The same condition as in read, so the key appears only when a vault number was looked up.
  if (putItemsInVault != 0) writer.writeByte("whichVault", whichVault);
  writer.writeBool("mustHitReturn", mustHitReturn != 0);
  writer.writeFlagListByte("takeWhat", takeWhat, TakeWhatNames);
  // The writer takes enum indexes unsigned. The casts leave table indexes unchanged, while a
  // negative value would turn into a very large one: -1 becomes 4294967295.
  writer.writeEnum("takeFrom", static_cast<uint32_t>(takeFrom), TakeFromNames);
  writer.writeEnum("moneyType", static_cast<uint32_t>(moneyType), MoneyTypeNames);
  writer.writeInt("money", money);
  writer.writeEnum("moneyQuantity", static_cast<uint32_t>(moneyQuantity), QuantityTypeNames);
  writer.writeInt("jewelry", jewelry);
  writer.writeEnum("jewelryQuantity", static_cast<uint32_t>(jewelryQuantity), QuantityTypeNames);
  writer.writeInt("gems", gems);
  writer.writeEnum("gemsQuantity", static_cast<uint32_t>(gemsQuantity), QuantityTypeNames);
  writer.writeInt("items", items);
  writer.writeEnum("itemsQuantity", static_cast<uint32_t>(itemsQuantity), QuantityTypeNames);
  itemList.write(writer, "itemList");
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"TakePartyItems", convertRecord<TakePartyItemsRecord>}};

}  // namespace

EventTypeRows takePartyItemsRows() { return kRows; }

}  // namespace zorv
