// The Damage event.
#include "art/Pictures.hpp"
#include "events/Affects.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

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

// The dice, the two bonuses and the attack value are plain numbers; the last five members are rows
// of name tables and have to stay within them, because write() turns them into names.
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

// "dmg_bonus_per_attack" goes with the damage dice, while "saving_throw_bonus" is a separate
// value; the two are easily swapped.
void DamageRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, DamageEvent);
  details.readInt("num_attacks", numberOfAttacks);
  details.readInt("percent_chance_per_party_member", chancePerAttack);
  details.readInt("num_dice", diceNumber);
  details.readInt("num_dice_sides", diceSides);
  details.readInt("dmg_bonus_per_attack", bonus);
  details.readInt("saving_throw_bonus", saveBonus);
  details.readInt("attack_THAC0", attackTHAC0);

  // The result of the lookup is not checked here or for "save_vs", so an unknown phrase is not
  // reported, unlike an unknown "target" below.
  findPhrase(EventSavePhrases, details.getString("saving_throw"), eventSave);

  findPhrase(SpellSavePhrases, details.getString("save_vs"), spellSave);

  if (!findPhrase(AffectsPhrases, details.getString("target"), affects)) {
    // Row 2 is what "active party member" gives. An unknown target is reported and the event is
    // still converted with that row.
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
  // The order is number, sides, bonus, although the record declares the sides first: two six-sided
  // dice with a bonus of 1 are passed as 2, 6, 1.
  writer.writeDice("damageDice", diceNumber, diceSides, bonus);
  writer.writeInt("saveBonus", saveBonus);
  writer.writeInt("attackTHAC0", attackTHAC0);
  // The members are signed and writeEnum() is handed unsigned rows, so a negative one would become
  // a very large row.
  writer.writeEnum("eventSave", static_cast<uint32_t>(eventSave), EventSaveNames);
  writer.writeEnum("spellSave", static_cast<uint32_t>(spellSave), SpellSaveNames);
  writer.writeEnum("affects", static_cast<uint32_t>(affects), AffectsNames);
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Damage", convertRecord<DamageRecord>}};

}  // namespace

// The rows live in static storage, so they outlast this call.
EventTypeRows damageRows() { return kRows; }

}  // namespace zorv
