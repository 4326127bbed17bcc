/*
 * Converts monster entries between the source's array elements and the target's objects, and maps
 * character type names to codes and back. An entry is read from the cursor's current array, its
 * type held as a code, and then written with the code turned back into a name. The Monster event
 * does this for one entry, and other events can call the same read and write in a loop. Read has
 * to succeed before anything is written.
 */
#include "events/Monster.hpp"

#include <string>

#include "databases/Monsters.hpp"
#include "events/EventConverter.hpp"
#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// One table serves both directions, so phrases and codes must each stay unique for a type to come
// back as it went in.
constexpr PhraseTable<int32_t, 5> CharacterTypeNames = {{
    {"CHARACTER", CharacterTypeCharacter},
    {"NPC", CharacterTypeNpc},
    {"MONSTER", CharacterTypeMonster},
    {"FAKE CHARACTER_TYPE", CharacterTypeFake},
    {"IN_PARTY", CharacterTypeInParty},
}};

}  // namespace

std::string_view characterTypeName(int32_t code) { return phraseOf(CharacterTypeNames, code, "UNKNOWN"); }

// No row has the code 0, so an unrecognised type is stored as 0 and later written as "UNKNOWN".
int32_t characterTypeCode(std::string_view name) { return phraseValue(CharacterTypeNames, name, 0); }

bool MonsterEntry::read(const RunContext& ctx, JReader& cursor) {
  cursor.optional = true;
  // Returns before entering anything when the array has run out, so there is no leave() to pair on
  // this path.
  if (!cursor.nextElement()) return false;
  cursor.enterElement();
  cursor.optional = true;
  cursor.readInt("number", number);
  std::string type;
  cursor.readString("type", type);
  characterType = characterTypeCode(type);
  cursor.readString("name", name);
  cursor.loadBoolInt("friendly", friendly);
  cursor.readInt("moraleAdjustment", moraleAdjustment);
  cursor.readInt("diceSides", diceSides);
  cursor.readInt("diceNumber", diceNumber);
  cursor.readInt("diceBonus", diceBonus);
  cursor.loadBoolInt("fixedNumberOfMonsters", fixedNumber);
  money.read(cursor);
  possessions.read(ctx, cursor, "possessions");
  // Steps back out to the array, so that the next call can go on to the following element.
  cursor.leave();
  return true;
}

void MonsterEntry::write(const RunContext& ctx, JWriter& writer) const {
  writer.openObject();
  // A zero count or zero dice value is left out, while the morale adjustment and the flags are
  // written whatever their value.
  if (number != 0) writer.writeInt("number", number);
  writer.writeString("type", characterTypeName(characterType));
  // The substitution changes the string it is given, so it works on a copy and the const entry
  // keeps the name it read.
  std::string designName = name;
  substituteBuiltInMonsterName(ctx, designName);
  writer.writeString("name", designName);
  writer.writeBool("friendly", friendly != 0);
  writer.writeInt("moraleAdjustment", moraleAdjustment);
  if (diceSides != 0) writer.writeInt("diceSides", diceSides);
  if (diceNumber != 0) writer.writeInt("diceNumber", diceNumber);
  if (diceBonus != 0) writer.writeInt("diceBonus", diceBonus);
  writer.writeBool("fixedNumberOfMonsters", fixedNumber != 0);
  money.write(writer);
  possessions.write(writer, "possessions");
  writer.endObject();
}

namespace {

// The entry becomes the member "monster": a bare object inside the element object would not be
// JSON. Only an array "details" holds an entry; from anything else the cursor would step into
// the level's next event.
void convertMonster(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  const JNode* details = eventCursor.findNth("details", 0);
  if (!details || details->elements() == 0) return;
  MonsterEntry entry;
  // The entry is read before the member name is written; the other way round, an empty array would
  // leave "monster" without a value.
  if (!entry.read(ctx, detailsCursor)) return;
  writer.writeName("monster");
  entry.write(ctx, writer);
}

constexpr EventTypeRow kRows[] = {{"Monster", convertMonster}};

}  // namespace

EventTypeRows monsterRows() { return kRows; }

}  // namespace zorv
