/*
 * Converts three kinds of event: playing sounds, giving or taking a special item, and taking
 * things from the party. Each has a record whose read collects the source values and whose write
 * emits the header and a "particular" object; convertRecord is the entry to both. The sound slots
 * are packed into a list without gaps. The special item is worked out from a text and wrapped in a
 * list of one, while the party event carries its fields over under the same key names.
 */
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "art/Pictures.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialText.hpp"
#include "events/treasure.hpp"
#include "events/utilities.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

// The highest slot number looked up. Slots count from 1, so the loop in read includes this value.
constexpr int kSoundSlots = 10;

struct SoundsRecord : EventRecord {
  // Holds 0 to 10 entries after read, in slot order. The slot numbers themselves are not kept.
  std::vector<std::string> sounds;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The output format takes a list of items but the source names one, so read always adds exactly
// one entry, even when it cannot tell what the item is.
struct SpecialItemRecord : EventRecord {
  int32_t waitForReturn = 0;
  int32_t forceExit = 0;
  std::vector<SpecialItemRef> specialItems;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// A name's position decides which bit of takeWhat it stands for, and the same table serves reading
// and writing. The mask is a single byte, so the table has room for at most eight names.
constexpr std::array<std::string_view, 4> TakeWhatNames = {"Inventory", "Money", "Gems", "Jewelry"};

// Money, gems, jewelry and items each have an amount and a separate quantity type that says how
// the amount is meant. The two are read and written independently, so an amount is kept whatever
// its type.
struct TakePartyItemsRecord : EventRecord {
  int32_t putItemsInVault = 0;
  // Meaningful only while putItemsInVault is nonzero; otherwise it is neither read nor written.
  uint8_t whichVault = 0;
  int32_t mustHitReturn = 0;
  uint8_t takeWhat = 0;          // bits over TakeWhatNames
  int32_t takeFrom = 0;          // index into TakeFromNames
  int32_t itemsQuantity = 0;     // index into QuantityTypeNames
  int32_t moneyQuantity = 0;     // index into QuantityTypeNames
  int32_t gemsQuantity = 0;      // index into QuantityTypeNames
  int32_t jewelryQuantity = 0;   // index into QuantityTypeNames
  int32_t money = 0;
  int32_t gems = 0;
  int32_t jewelry = 0;
  int32_t items = 0;
  int32_t moneyType = 0;  // index into MoneyTypeNames
  ItemList itemList;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace

void SoundsRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, SoundsEvent);
  // A present slot counts even when empty; missing slots leave no gap in the list.
  for (int n = 1; n <= kSoundSlots; ++n) {
    std::string sound;
    // The result of readString decides, not the content of the string. If only slots 1 and 3 are
    // present, the list has two entries, at indexes 0 and 1.
    if (details.readString(NumberedName("sound_", n, "", 2), sound)) sounds.push_back(sound);
  }
}

void SoundsRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.beginArray("sounds");
  for (const std::string& sound : sounds) {
    // The elements are bare strings, so no object is opened inside the array.
    writer.beginElement();
    writer.writeQuoted(sound);
  }
  writer.endArray();
  writer.endObject();
}

void SpecialItemRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, SpecialItemEvent);
  std::string named;
  details.readString("special_item_key_quest", named);
  details.readString("text", text);
  rereadPictureName(details, picture1);
  std::string action;
  details.readString("action", action);

  const SpecialText special = parseSpecialText(named);
  // The reference takes its first values from the parsed text; the operation, the item id and, on
  // failure, the index are then set on top, so those lines must stay below this one.
  SpecialItemRef item = SpecialItemRef::of(special);
  // Only this exact phrase means taking. Any other action, including an empty one, becomes a give.
  item.operationBits = action == "take from party" ? TakeOperation : GiveOperation;
  // An unrecognised item is reported but does not stop the conversion: it gets index -1 and the
  // event is still written with it.
  if (special.kind == SpecialKind::None) {
    details.reportError("cannot determine special item type");
    item.index = -1;
  }
  // Every item gets the id 1, which cannot clash because the list never holds more than this one.
  item.itemId = 1;
  specialItems.push_back(item);
}

void SpecialItemRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("waitForReturn", waitForReturn != 0);
  writer.writeBool("forceExit", forceExit != 0);
  writeSpecialItems(writer, specialItems);
  writer.endObject();
}

void TakePartyItemsRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TakePartyItemsEvent);
  details.loadBoolInt("putItemsInVault", putItemsInVault);
  // Depends on the flag loaded just above. When the flag is off the key is not looked up, and
  // whichVault stays 0.
  if (putItemsInVault != 0) details.readByte("whichVault", whichVault);
  details.loadBoolInt("mustHitReturn", mustHitReturn);
  details.readFlagListByte("takeWhat", takeWhat, TakeWhatNames);
  details.loadEnum("takeFrom", takeFrom, TakeFromNames);
  // The kind of coin applies to the money amount alone; gems and jewelry have only an amount and a
  // quantity type.
  details.loadEnum("moneyType", moneyType, MoneyTypeNames);
  details.readInt("money", money);
  details.loadEnum("moneyQuantity", moneyQuantity, QuantityTypeNames);
  details.readInt("jewelry", jewelry);
  details.loadEnum("jewelryQuantity", jewelryQuantity, QuantityTypeNames);
  details.readInt("gems", gems);
  details.loadEnum("gemsQuantity", gemsQuantity, QuantityTypeNames);
  details.readInt("items", items);
  details.loadEnum("itemsQuantity", itemsQuantity, QuantityTypeNames);
  // The listed items are read whatever takeWhat and the quantity type say, so the list can be
  // filled even when the inventory bit is not set.
  itemList.read(ctx, details, "itemList");
}

void TakePartyItemsRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("putItemsInVault", putItemsInVault != 0);
  // Mirrors the condition in read, so the key appears in the output only when items go to a vault.
  if (putItemsInVault != 0) writer.writeByte("whichVault", whichVault);
  writer.writeBool("mustHitReturn", mustHitReturn != 0);
  writer.writeFlagListByte("takeWhat", takeWhat, TakeWhatNames);
  writer.writeEnum("takeFrom", static_cast<uint32_t>(takeFrom), TakeFromNames);
  writer.writeEnum("moneyType", static_cast<uint32_t>(moneyType), MoneyTypeNames);
  writer.writeInt("money", money);
  // Enum fields are signed in the record and cast for writeEnum, so a negative index would turn
  // into a very large one. They start at 0, the first row.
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

void convertSounds(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<SoundsRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertSpecialItems(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<SpecialItemRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertTakePartyItems(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<TakePartyItemsRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
