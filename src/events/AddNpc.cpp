// The Add NPC event.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct AddNpcRecord : EventRecord {
  int32_t distance = 0;  // index into DistanceNames
  std::string character;
  int32_t hitPointModification = 0;  // percent of maximum hit points on joining
  // No source key sets this, so the default 0 comes out as a false "UseOriginal".
  int32_t useOriginal = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The text and the picture go into members of the base record; write() does not emit them itself.
void AddNpcRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, AddNpcEvent);
  details.loadEnum("picture_distance", distance, DistanceNames);
  details.readString("npc", character);
  details.readInt("npc_added_with_pcnt_of_max_hitpoints", hitPointModification);
  details.readString("text", text);
  rereadPictureName(details, picture1);
}

// Only the members special to this event go into "particular", under other names than in the
// source: "npc" becomes "character".
void AddNpcRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // The cast turns a negative index into a very large row number, so distance has to stay zero or
  // above.
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeString("character", character);
  writer.writeInt("HitPointModification", hitPointModification);
  writer.writeBool("UseOriginal", useOriginal != 0);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Add NPC", convertRecord<AddNpcRecord>}};

}  // namespace

// kRows has static storage, so the rows handed out stay valid after the return.
EventTypeRows addNpcRows() { return kRows; }

}  // namespace zorv
