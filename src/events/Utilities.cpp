// The Utilities event.
#include <string>
#include <string_view>
#include <vector>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialItems.hpp"
#include "events/SpecialText.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// Target kinds of a single or multi target.
constexpr uint8_t ItemTarget = 8;
constexpr uint8_t KeyTarget = 9;
constexpr uint8_t QuestTarget = 10;

// None maps to 0, the same value an untouched kind field has; targetTypeName turns it into an
// empty name.
uint8_t targetKindOf(SpecialKind kind) {
  switch (kind) {
    case SpecialKind::Key:
      return KeyTarget;
    case SpecialKind::Item:
      return ItemTarget;
    case SpecialKind::Quest:
      return QuestTarget;
    case SpecialKind::None:
      break;
  }
  return 0;
}

// A target text sets kind and number only when it has a prefix.
void readTarget(std::string_view text, uint8_t& kind, int32_t& index) {
  const SpecialText special = parseSpecialText(text);
  if (special.kind == SpecialKind::None) return;
  kind = targetKindOf(special.kind);
  // A prefix without a number changes only the kind and leaves index as the caller had it, which
  // is 0 for both targets of a fresh record.
  if (special.number) index = *special.number;
}

// Inverse of targetKindOf as far as the output needs it: 8 gives "Item", 9 "Key", 10 "Quest", and
// 0 falls to the default.
std::string_view targetTypeName(uint8_t kind) {
  switch (kind) {
    case KeyTarget:
      return "Key";
    case ItemTarget:
      return "Item";
    case QuestTarget:
      return "Quest";
    default:
      return "";
  }
}

// A one-string array on one line: "mathItemType":["Item"].
void writeTargetType(JWriter& writer, std::string_view name, uint8_t kind) {
  // The array holds one string even when there is no target: kind 0 is written as [""], not as an
  // empty array.
  writer.oneLineArray(name, [&] {
    writer.beginElement();
    writer.writeQuoted(targetTypeName(kind));
  });
}

// Source phrases and the rows of OperationNames and ItemCheckNames they give.
constexpr PhraseTable<int32_t, 3> OperationPhrases = {{
    {"store in", 1},
    {"add to", 2},
    {"subtract from", 3},
}};
constexpr PhraseTable<int32_t, 3> ItemCheckPhrases = {{
    {"none", 0},
    {"all present", 1},
    {"one or more present", 2},
}};

// Highest number in the "multi_item_" keys, which count from 1.
constexpr int kMultiItems = 6;

// Holds two separate targets: the math item with its amount and operation, and the result item
// that goes with the item check and the specialItems list.
struct UtilitiesRecord : EventRecord {
  int32_t endPlay = 0;
  int32_t operation = 0;  // index into OperationNames
  int32_t itemCheck = 0;  // index into ItemCheckNames
  uint8_t mathItemKind = 0;
  uint8_t resultItemKind = 0;
  uint16_t mathAmount = 0;
  int32_t mathItemIndex = 0;
  int32_t resultItemIndex = 0;
  std::vector<SpecialItemRef> specialItems;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void UtilitiesRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, UtilitiesEvent);

  findPhrase(OperationPhrases, details.getString("single_item_operation"), operation);
  details.loadBoolInt("force_game_exit", endPlay);
  const std::string check = details.getString("multi_item_check");
  details.readShort("single_item_operand", mathAmount);
  findPhrase(ItemCheckPhrases, check, itemCheck);
  // The key names and field names cross over here: "multi_item_target" fills the result item,
  // while "single_item_target" fills the math item that mathAmount and operation belong to.
  // Swapping the two calls' arguments would exchange the targets in the output.
  readTarget(details.getString("multi_item_target"), resultItemKind, resultItemIndex);
  readTarget(details.getString("single_item_target"), mathItemKind, mathItemIndex);

  for (int n = 1; n <= kMultiItems; ++n) {
    // Set again on each pass, right before the lookup it is meant for, since a design need not
    // fill all six entries.
    details.optional = true;
    const std::string entry = details.getString("multi_item_" + std::to_string(n));
    // Skipped entries leave no gap: with only multi_item_1 and multi_item_4 filled, the vector
    // holds two elements and the source numbers are not kept.
    if (entry.empty()) continue;
    // An entry without a prefix still counts, as an element of no kind.
    specialItems.push_back(SpecialItemRef::of(parseSpecialText(entry)));
  }
}

void UtilitiesRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("endPlay", endPlay != 0);
  // The rows are stored signed so that the phrase tables can fill them; writeEnum takes the row as
  // an unsigned index.
  writer.writeEnum("operation", static_cast<uint32_t>(operation), OperationNames);
  writer.writeEnum("itemCheck", static_cast<uint32_t>(itemCheck), ItemCheckNames);
  writer.writeWord("mathAmount", mathAmount);
  writeTargetType(writer, "mathItemType", mathItemKind);
  writer.writeInt("mathItemIndex", mathItemIndex);
  writeTargetType(writer, "resultItemType", resultItemKind);
  writer.writeInt("resultItemIndex", resultItemIndex);
  writeSpecialItems(writer, specialItems);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Utilities", convertRecord<UtilitiesRecord>}};

}  // namespace

EventTypeRows utilitiesRows() { return kRows; }

}  // namespace zorv
