// The Teleporter, Stairs and Transfer Module events: all three become the target's transfer
// module; only their readers differ.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// One record for three source events. Each converter calls exactly one of the readers and then the
// common write, so a field that a reader does not touch goes out with the default given here.
struct TransferEventRecord : EventRecord {
  int32_t askYesNo = 0;
  int32_t transfer = 0;
  // Only the Transfer Module reader sets this; the other two events write false.
  int32_t destroyDrow = 0;
  // Starts at 1 because teleporters and stairs have no lookup for it and so are written as true.
  int32_t activateBeforeEntry = 1;
  EventDestination destination;

  void readTeleporter(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void readStairs(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void readTransferModule(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;

  // All three events name their destination with the same keys, so the names are kept in this one
  // place.
  void readDestination(const RunContext& ctx, JReader& details) {
    destination.read(ctx, details, "dest_event_execute", "dest_x", "dest_y", "dest_facing");
  }
};

void TransferEventRecord::readStairs(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TransferModuleEvent);
  details.loadBoolInt("ask_yes_no", askYesNo);
  // The key ends in "yes_or_no" for stairs but in "yes_no" for the other two events, and here it
  // is read as a flag.
  details.loadBoolInt("transfer_on_yes_or_no", transfer);
  text = details.getString("text_ask");
  readDestination(ctx, details);
  readPictureName(details, "picture", picture1);
  // For stairs the question goes into text and the message on entering into text2, the same fields
  // that take text_1 and text_2 in the other readers.
  details.readString("text_enter", text2);
  details.readString("text_ask", text);
}

void TransferEventRecord::readTransferModule(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TransferModuleEvent);
  details.loadBoolInt("ask_yes_no", askYesNo);
  details.loadBoolInt("transfer_on_yes_no", transfer);
  text = details.getString("text_1");
  details.loadBoolInt("destroy_drow_equipment_after_transfer", destroyDrow);
  text2 = details.getString("text_2");
  std::string when;
  details.readString("transfer_when", when);
  // Only the exact text "party in cell" turns this off. Any other text, an empty one included,
  // gives 1, the same as the field's default.
  activateBeforeEntry = when == "party in cell" ? 0 : 1;
  readDestination(ctx, details);
  readPictureName(details, "picture", picture1);
}

void TransferEventRecord::readTeleporter(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TransferModuleEvent);
  details.loadBoolInt("ask_yes_no", askYesNo);
  // A text here, not a flag.
  std::string onYesNo;
  details.readString("transfer_on_yes_no", onYesNo);
  // Only the exact text "yes" gives 1; "no", an empty text or another spelling gives 0.
  transfer = onYesNo == "yes" ? 1 : 0;
  // Looked up only for its report; the text is read again after the picture.
  details.getString("text_1");
  text2 = details.getString("text_2");
  readDestination(ctx, details);
  rereadPictureName(details, picture1);
  details.readString("text_1", text);
}

// The output has the same shape for all three events, so nothing in this block tells which one it
// came from. The texts and the picture are not part of it.
void TransferEventRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("askYesNo", askYesNo != 0);
  writer.writeBool("transfer", transfer != 0);
  writer.writeBool("destroyDrow", destroyDrow != 0);
  writer.writeBool("activateBeforeEntry", activateBeforeEntry != 0);
  destination.write(writer, "transferLocation");
  writer.endObject();
}

// The record has three named readers instead of one read, so each event type needs a small
// converter to choose. A new record per call keeps values of one event out of the next.
void convertTeleporter(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  TransferEventRecord record;
  record.readTeleporter(ctx, eventCursor, detailsCursor);
  record.write(ctx, writer);
}

void convertStairs(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  TransferEventRecord record;
  record.readStairs(ctx, eventCursor, detailsCursor);
  record.write(ctx, writer);
}

void convertTransferModule(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  TransferEventRecord record;
  record.readTransferModule(ctx, eventCursor, detailsCursor);
  record.write(ctx, writer);
}

// The type name decides which reader runs. Pairing a name with another converter would still
// compile, but would look up the wrong keys.
constexpr EventTypeRow kRows[] = {
    {"Teleporter", convertTeleporter},
    {"Transfer Module", convertTransferModule},
    {"Stairs", convertStairs},
};

}  // namespace

EventTypeRows teleporterStairsTransferModuleRows() { return kRows; }

}  // namespace zorv
