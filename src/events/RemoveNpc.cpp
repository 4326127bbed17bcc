// The Remove NPC event.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// Adds only the distance and the character to the common record; picture and text use the
// inherited members.
struct RemoveNpcRecord : EventRecord {
  int32_t distance = 0;  // index into DistanceNames
  std::string character;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The character comes from "if_npc_in_party", the same key that NPC Says reads, but it is written
// as "character" here and as "characterID" there.
void RemoveNpcRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, RemoveNpcEvent);
  details.loadEnum("picture_distance", distance, DistanceNames);
  rereadPictureName(details, picture1);
  details.readString("if_npc_in_party", character);
  details.readString("text", text);
}

void RemoveNpcRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // The index is written as its name from DistanceNames, the same list that loadEnum used, so a
  // loaded distance keeps its meaning.
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeString("character", character);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Remove NPC", convertRecord<RemoveNpcRecord>}};

}  // namespace

EventTypeRows removeNpcRows() { return kRows; }

}  // namespace zorv
