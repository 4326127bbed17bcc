// The Journal event.
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct AddToJournalRecord : EventRecord {
  int32_t journalEntry = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The header is read from the event's own cursor and the entry number from the cursor on
// "details", so the two reads do not share a position.
void AddToJournalRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, AddToJournalEvent);
  details.readInt("journalEntry", journalEntry);
}

// The header goes out first and "particular" follows it as a sibling; journalEntry is written even
// when it is 0.
void AddToJournalRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeInt("journalEntry", journalEntry);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Journal", convertRecord<AddToJournalRecord>}};

}  // namespace

EventTypeRows journalRows() { return kRows; }

}  // namespace zorv
