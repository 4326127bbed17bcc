// The Camp event.
#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct CampRecord : EventRecord {
  // Kept as an integer because loadBoolInt() fills an int32_t; write() turns it back into a
  // boolean.
  int32_t forceExit = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Reads the header first, then the two members of "details" that matter here, under source names
// that differ from the output: "force_backup_one_step" ends up as "forceExit".
void CampRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, CampEvent);
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.readString("text", text);
  // The camp's picture comes from "details" alone; the event object's own is dropped.
  readPictureName(details, "picture", picture1);
}

void CampRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // Any value other than 0 counts as true.
  writer.writeBool("forceExit", forceExit != 0);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Camp", convertRecord<CampRecord>}};

}  // namespace

EventTypeRows campRows() { return kRows; }

}  // namespace zorv
