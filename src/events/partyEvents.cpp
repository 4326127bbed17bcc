/*
 * Converts events that act on the party as a whole: camping, gaining experience, damage, healing
 * and passing time. For each, a record reads the header and the details and then writes a
 * "particular" object, with convertRecord tying the two steps together. Source phrases are stored
 * as row numbers of the target's name tables, so the order of the phrase rows and name tables must
 * stay in step. Members that a reader does not set go out with their initial values.
 */
#include <array>
#include <string>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// The position is the stored value, so the order matters. Healing events use this table both to
// read and to write "adjustHP", so a name that is read comes out unchanged.
constexpr std::array<std::string_view, 3> HealAdjustNames = {
    "Add to Current", "Add Percent of Max", "Set to Percent of Max"};

// Whom an event affects: source phrases and the row of AffectsNames each gives.
constexpr PhraseTable<int32_t, 4> AffectsPhrases = {{
    {"entire party", 1},
    {"active party member", 2},
    {"random party member", 3},
    {"percent chance per party member", 4},
}};

// "saving_throw" phrases and the row of EventSaveNames each gives.
constexpr PhraseTable<int32_t, 4> EventSavePhrases = {{
    {"no save allowed", 0},
    {"save for no damage", 1},
    {"save for half damage", 2},
    {"use THAC0", 3},
}};

// "save_vs" phrases and the row of SpellSaveNames each gives.
constexpr PhraseTable<int32_t, 5> SpellSavePhrases = {{
    {"poison", 0},
    {"petrification", 1},
    {"wand", 2},
    {"spell", 3},
    {"breath", 4},
}};

struct CampRecord : EventRecord {
  int32_t forceExit = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The source reader sets no chance, so the initial 100 is what a converted event writes.
struct GainExperienceRecord : EventRecord {
  std::string sound;
  int32_t experience = 0;
  int32_t chance = 100;
  int32_t who = 0;  // index into AffectsNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Holds the dice as three separate numbers, as the source does; write joins them. The four index
// members all start at row 0 of their tables.
struct DamageRecord : EventRecord {
  int32_t numberOfAttacks = 0;
  int32_t chancePerAttack = 0;
  int32_t diceSides = 0;
  int32_t diceNumber = 0;
  int32_t bonus = 0;
  int32_t saveBonus = 0;
  int32_t attackTHAC0 = 0;
  int32_t eventSave = 0;  // index into EventSaveNames
  int32_t spellSave = 0;  // index into SpellSaveNames
  int32_t affects = 0;    // index into AffectsNames
  int32_t distance = 0;   // index into DistanceNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// chance and adjustHP are single bytes to suit the byte calls of the reader and writer, while the
// other values are full integers.
struct HealPartyRecord : EventRecord {
  int32_t healHP = 0;
  int32_t healDrain = 0;
  int32_t healCurse = 0;
  uint8_t chance = 0;
  int32_t HP = 0;
  uint8_t adjustHP = 0;  // index into HealAdjustNames
  int32_t who = 0;       // index into AffectsNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The three time parts are bytes, so none can exceed 255. allowStop, setTime and passSilent are
// not set by read and are written as false.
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

void CampRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, CampEvent);
  // The source's "force_backup_one_step" is what the target calls "forceExit"; the value is taken
  // over without inversion.
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.readString("text", text);
  // The camp's picture comes from "details" alone; the event object's own is dropped.
  readPictureName(details, "picture", picture1);
}

void CampRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceExit", forceExit != 0);
  writer.endObject();
}

void GainExperienceRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, GainExperienceEvent);
  details.readInt("experience_given", experience);
  details.optional = true;
  details.readString("sound", sound);
  // The result is not tested, so a phrase missing from the table goes unreported here, unlike a
  // damage target. who starts at 0, a row that no phrase in AffectsPhrases gives.
  findPhrase(AffectsPhrases, details.getString("experience_given_to"), who);
  rereadPictureName(details, picture1);
  details.readString("text", text);
}

void GainExperienceRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeInt("experience", experience);
  writer.writeStringIfSet("sound", sound);
  writer.writeInt("chance", chance);
  writer.writeEnum("who", static_cast<uint32_t>(who), AffectsNames);
  writer.endObject();
}

// Two inputs are matched by different means: the saves and the target use phrase tables, because
// the source words them differently from the output, while the distance is matched with
// DistanceNames directly.
void DamageRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, DamageEvent);
  details.readInt("num_attacks", numberOfAttacks);
  // The source words this as a chance per party member, but it is stored and written as the chance
  // per attack.
  details.readInt("percent_chance_per_party_member", chancePerAttack);
  details.readInt("num_dice", diceNumber);
  details.readInt("num_dice_sides", diceSides);
  details.readInt("dmg_bonus_per_attack", bonus);
  details.readInt("saving_throw_bonus", saveBonus);
  details.readInt("attack_THAC0", attackTHAC0);

  findPhrase(EventSavePhrases, details.getString("saving_throw"), eventSave);

  findPhrase(SpellSavePhrases, details.getString("save_vs"), spellSave);

  // The only phrase whose failure is reported. The event is still converted, with row 2, the same
  // row that "active party member" gives, so the output has a usable target next to the error.
  if (!findPhrase(AffectsPhrases, details.getString("target"), affects)) {
    affects = 2;
    details.reportError("Cannont determine damage target");
  }

  details.readString("text", text);
  details.loadEnum("picture_distance", distance, DistanceNames);
  rereadPictureName(details, picture1);
}

void DamageRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeInt("numberOfAttacks", numberOfAttacks);
  writer.writeInt("chancePerAttack", chancePerAttack);
  // Number, sides and bonus become one member, and the order of the arguments matters: 2 dice with
  // 6 sides and a bonus of 1 are passed as 2, 6, 1, meaning 2d6+1. The reader fetches them from
  // three separate keys.
  writer.writeDice("damageDice", diceNumber, diceSides, bonus);
  writer.writeInt("saveBonus", saveBonus);
  writer.writeInt("attackTHAC0", attackTHAC0);
  writer.writeEnum("eventSave", static_cast<uint32_t>(eventSave), EventSaveNames);
  writer.writeEnum("spellSave", static_cast<uint32_t>(spellSave), SpellSaveNames);
  writer.writeEnum("affects", static_cast<uint32_t>(affects), AffectsNames);
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.endObject();
}

// The details already have the target's shape here, with the same member names and nested objects,
// so this reader needs no phrase tables.
void HealPartyRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, HealPartyEvent);
  details.loadBoolInt("healHP", healHP);
  details.loadBoolInt("healDrain", healDrain);
  details.loadBoolInt("healCurse", healCurse);
  details.optional = true;
  // leave belongs inside the branch: it may only undo an enterObject that succeeded. Without
  // "affects", who and chance stay 0.
  if (details.enterObject("affects")) {
    details.loadEnum("who", who, AffectsNames);
    details.readByte("chance", chance);
    // Returns to the details level, where "adjustment" is looked up next as a sibling of "affects"
    // and not as its child.
    details.leave();
  }
  if (details.enterObject("adjustment")) {
    details.readInt("HP", HP);
    details.loadEnumByte("adjustHP", adjustHP, HealAdjustNames);
    details.leave();
  }
}

void HealPartyRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("healHP", healHP != 0);
  writer.writeBool("healDrain", healDrain != 0);
  writer.writeBool("healCurse", healCurse != 0);
  // The lambda supplies the object's members and captures by reference, so it uses the writer and
  // this record directly. The object is written even when the source had none, then with the
  // initial values.
  writer.oneLineObject("affects", [&] {
    writer.writeEnum("who", static_cast<uint32_t>(who), AffectsNames);
    writer.writeByte("chance", chance);
  });
  writer.oneLineObject("adjustment", [&] {
    writer.writeInt("HP", HP);
    writer.writeEnumByte("adjustHP", adjustHP, HealAdjustNames);
  });
  writer.endObject();
}

// Takes only the three time parts and the text; there is no call for a picture, so the header's
// remains.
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
  writer.writeByte("days", days);
  writer.writeByte("hours", hours);
  writer.writeByte("minutes", minutes);
  // This and the next two flags have no source key in read; they are written so that the target's
  // object is complete.
  writer.writeBool("allowStop", allowStop != 0);
  writer.writeBool("setTime", setTime != 0);
  writer.writeBool("passSilent", passSilent != 0);
  writer.endObject();
}

}  // namespace

// Like the four converters below, this only selects a record type. A new party event needs a
// record with the same read and write signatures and a function of this form.
void convertCamp(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<CampRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertGainExperience(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<GainExperienceRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertDamage(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<DamageRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertHealParty(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<HealPartyRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertPassTime(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<PassTimeRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
