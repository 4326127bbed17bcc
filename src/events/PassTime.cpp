// The Pass Time event.
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// The time is kept as three separate bytes, so each part can hold at most 255.
struct PassTimeRecord : EventRecord {
  uint8_t days = 0;
  uint8_t hours = 0;
  uint8_t minutes = 0;
  int32_t allowStop = 0;
  int32_t setTime = 0;
  int32_t passSilent = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The parts are stored as they come, with no carry between them: 90 minutes stays 90 and does not
// become 1 hour and 30 minutes. The text goes to the inherited record, so it is not among the
// members of "particular".
void PassTimeRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, PassTimeEvent);
  details.readByte("days", days);
  details.readByte("hours", hours);
  details.readByte("minutes", minutes);
  details.readString("text", text);
}

void PassTimeRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // Each part is written even when it is 0.
  writer.writeByte("days", days);
  writer.writeByte("hours", hours);
  writer.writeByte("minutes", minutes);
  writer.writeBool("allowStop", allowStop != 0);
  writer.writeBool("setTime", setTime != 0);
  writer.writeBool("passSilent", passSilent != 0);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Pass Time", convertRecord<PassTimeRecord>}};

}  // namespace

EventTypeRows passTimeRows() { return kRows; }

}  // namespace zorv
