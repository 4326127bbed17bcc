/*
 * Turns a text that names a special item, key or quest into a reference, and writes such
 * references as JSON objects. The event's read parses the text, takes kind and number from it
 * through SpecialItemRef::of, then adds the operation and the item id. Its write hands the
 * resulting list to writeSpecialItems, which opens one array element for each reference.
 */
#include "events/SpecialItems.hpp"

#include <string>
#include <vector>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialText.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

// Sets at most one kind bit. For example, "special key 2" gives SpecialKeyKind and index 2, which
// is written with type "key".
SpecialItemRef SpecialItemRef::of(const SpecialText& special) {
  SpecialItemRef item;
  switch (special.kind) {
    case SpecialKind::Key:
      item.kindBits = SpecialKeyKind;
      break;
    case SpecialKind::Item:
      item.kindBits = SpecialItemKind;
      break;
    case SpecialKind::Quest:
      item.kindBits = SpecialQuestKind;
      break;
    case SpecialKind::None:
      break;
  }
  if (special.number) item.index = *special.number;
  return item;
}

void SpecialItemRef::write(JWriter& writer) const {
  writer.openObject();
  writer.writeInt("index", index);
  // If several bits were set, the first match would win, in the order item, key, quest. No kind
  // bit gives an empty type, so the field is present either way.
  if (kindBits & SpecialItemKind) {
    writer.writeString("type", "item");
  } else if (kindBits & SpecialKeyKind) {
    writer.writeString("type", "key");
  } else if (kindBits & SpecialQuestKind) {
    writer.writeString("type", "quest");
  } else {
    writer.writeString("type", "");
  }
  if (operationBits & GiveOperation) {
    writer.writeString("operation", "give");
  } else if (operationBits & TakeOperation) {
    writer.writeString("operation", "take");
  } else {
    writer.writeString("operation", "");
  }
  writer.writeInt("itemID", itemId);
  writer.endObject();
}

void writeSpecialItems(JWriter& writer, const std::vector<SpecialItemRef>& items) {
  writer.beginArray("specialItems");
  for (const SpecialItemRef& item : items) {
    writer.beginElement();
    item.write(writer);
  }
  writer.endArray();
}

namespace {

// The reader does not set the two flags, so both are written as false. The list receives exactly
// one element per event.
struct SpecialItemRecord : EventRecord {
  int32_t waitForReturn = 0;
  int32_t forceExit = 0;
  std::vector<SpecialItemRef> specialItems;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void SpecialItemRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, SpecialItemEvent);
  std::string named;
  details.readString("special_item_key_quest", named);
  details.readString("text", text);
  rereadPictureName(details, picture1);
  std::string action;
  details.readString("action", action);

  const SpecialText special = parseSpecialText(named);
  SpecialItemRef item = SpecialItemRef::of(special);
  // Only this exact text means take; any other action, an empty one included, becomes give.
  item.operationBits = action == "take from party" ? TakeOperation : GiveOperation;
  // An unrecognised name is reported but the entry is kept, with an empty type and index -1, so
  // the event still has one list element.
  if (special.kind == SpecialKind::None) {
    details.reportError("cannot determine special item type");
    item.index = -1;
  }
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

constexpr EventTypeRow kRows[] = {{"Special Items", convertRecord<SpecialItemRecord>}};

}  // namespace

EventTypeRows specialItemsRows() { return kRows; }

}  // namespace zorv
