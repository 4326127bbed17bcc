// The Chain event.
#include <string>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialText.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct ChainRecord : EventRecord {
  uint32_t chain = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The header has to be read before "trigger_data" is looked at, because the special condition
// overwrites the trigger type in the same trigger member.
void ChainRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, ChainEvent);
  details.optional = true;
  details.readInt("chained_event_id", chain);

  // A special condition in the event's "trigger_data" replaces whatever trigger it had.
  std::string data;
  // This key sits on the event object, not in "details", hence the other cursor.
  eventCursor.readString("trigger_data", data);
  const SpecialText special = parseSpecialText(data);
  switch (special.kind) {
    case SpecialKind::Key:
      trigger.triggerType = 34;
      break;
    case SpecialKind::Item:
      trigger.triggerType = 32;
      break;
    case SpecialKind::Quest:
      trigger.triggerType = 11;
      break;
    case SpecialKind::None:
      // Without a special condition the trigger stays as it was, and setSpecialNumber() is not
      // reached.
      return;
  }
  // Reached for a key, item or quest only, so type and number are replaced together: a key gives
  // type 34 plus its number.
  trigger.setSpecialNumber(special);
}

void ChainRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeUnsigned("chain", chain);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Chain", convertRecord<ChainRecord>}};

}  // namespace

EventTypeRows chainRows() { return kRows; }

}  // namespace zorv
