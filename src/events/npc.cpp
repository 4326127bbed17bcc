/*
 * Converts the events in which a character joins, leaves or speaks, and the one that adds a
 * journal entry. Each event has a small record with a read and a write; the converters at the end
 * pass the record type to convertRecord. The header is read first, because the details may then
 * replace the picture it named. What the target expects but the source reader does not supply is
 * written from the record's initial values.
 */
#include <string>

#include "art/Pictures.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// useOriginal is not set by read, so "UseOriginal" is written as false for a converted event.
struct AddNpcRecord : EventRecord {
  int32_t distance = 0;  // index into DistanceNames
  std::string character;
  int32_t hitPointModification = 0;  // percent of maximum hit points on joining
  int32_t useOriginal = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Has the same distance and character as the joining event, but the source keeps the name under
// another key.
struct RemoveNpcRecord : EventRecord {
  int32_t distance = 0;  // index into DistanceNames
  std::string character;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Up to three texts go into the base record's text, text2 and text3; only what is special to a
// speech is held here.
struct NpcSaysRecord : EventRecord {
  std::string characterID;
  int32_t distance = 0;  // index into DistanceNames
  std::string sound;
  int32_t mustHitReturn = 0;
  int32_t highlight = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

struct AddToJournalRecord : EventRecord {
  int32_t journalEntry = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The distance text is matched against the target's own DistanceNames, so no separate phrase table
// is needed as it is for encounters.
void AddNpcRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, AddNpcEvent);
  details.loadEnum("picture_distance", distance, DistanceNames);
  details.readString("npc", character);
  details.readInt("npc_added_with_pcnt_of_max_hitpoints", hitPointModification);
  details.readString("text", text);
  // Has to come after readHeader, or the header's picture would overwrite the one from the
  // details. The same holds for the other readers here that call it.
  rereadPictureName(details, picture1);
}

void AddNpcRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeString("character", character);
  // This name and "UseOriginal" start with a capital, unlike the other members. They are part of
  // the output format, so their case must not be adjusted to match the rest.
  writer.writeInt("HitPointModification", hitPointModification);
  writer.writeBool("UseOriginal", useOriginal != 0);
  writer.endObject();
}

void RemoveNpcRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, RemoveNpcEvent);
  details.loadEnum("picture_distance", distance, DistanceNames);
  rereadPictureName(details, picture1);
  // Despite its wording, this key holds the character's name and not a flag, so it is read as a
  // string.
  details.readString("if_npc_in_party", character);
  details.readString("text", text);
}

void RemoveNpcRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeString("character", character);
  writer.endObject();
}

// The speaker comes from "if_npc_in_party", the key that also names the leaving character in
// RemoveNpcRecord, but it is written as "characterID" instead of "character".
void NpcSaysRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, NpcSaysEvent);
  details.readString("if_npc_in_party", characterID);
  details.loadEnum("picture_distance", distance, DistanceNames);
  rereadPictureName(details, picture1);
  // Set only after the speaker, distance and picture have been read, so those reads run with the
  // cursor's setting unchanged.
  details.optional = true;
  details.readString("sound", sound);
  // Only the first text's flags are read. The target has one "mustHitReturn" and one "highlight"
  // for the event, so they stand for the second and third text as well.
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
  // Written only when there is a sound, whereas an empty characterID above is still written.
  writer.writeStringIfSet("sound", sound);
  writer.writeBool("mustHitReturn", mustHitReturn != 0);
  writer.writeBool("highlight", highlight != 0);
  writer.endObject();
}

// The key is spelled the same in source and target. No text or picture is taken from the details,
// so both are left as readHeader set them.
void AddToJournalRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, AddToJournalEvent);
  details.readInt("journalEntry", journalEntry);
}

void AddToJournalRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeInt("journalEntry", journalEntry);
  writer.endObject();
}

}  // namespace

void convertAddNpc(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<AddNpcRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertRemoveNpc(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<RemoveNpcRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertNpcSays(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<NpcSaysRecord>(ctx, eventCursor, detailsCursor, writer);
}

// The public name is shorter than the record's; the event type written is the one
// AddToJournalRecord::read gives to readHeader.
void convertJournal(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<AddToJournalRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
