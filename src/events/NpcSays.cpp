// The NPC Says event.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// Holds what the event adds to the common record. The spoken texts and the picture are not
// declared here: read() puts them in the inherited text, text2, text3 and picture1.
struct NpcSaysRecord : EventRecord {
  std::string characterID;
  int32_t distance = 0;  // index into DistanceNames
  std::string sound;
  int32_t mustHitReturn = 0;
  int32_t highlight = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The header has to be read first, because the picture and texts taken from "details" afterwards
// go into members of the inherited record.
void NpcSaysRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, NpcSaysEvent);
  details.readString("if_npc_in_party", characterID);
  details.loadEnum("picture_distance", distance, DistanceNames);
  rereadPictureName(details, picture1);
  // Applies to the sound, the two flags and the texts below; the character, the distance and the
  // picture have been looked up by now.
  details.optional = true;
  details.readString("sound", sound);
  details.loadBoolInt("text_1_press_return", mustHitReturn);
  details.loadBoolInt("text_1_highlight", highlight);
  details.readString("text_1", text);
  details.readString("text_2", text2);
  details.readString("text_3", text3);
}

void NpcSaysRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeString("characterID", characterID);
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  // The sound is left out when none was read, whereas characterID is written even when empty.
  writer.writeStringIfSet("sound", sound);
  writer.writeBool("mustHitReturn", mustHitReturn != 0);
  writer.writeBool("highlight", highlight != 0);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"NPC Says", convertRecord<NpcSaysRecord>}};

}  // namespace

EventTypeRows npcSaysRows() { return kRows; }

}  // namespace zorv
