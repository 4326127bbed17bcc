// The Combat and Pick One Combat events: one record, read by one reader.
#include <string>
#include <utility>
#include <vector>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/Monster.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// Source phrases and the rows of DistanceNames, SurpriseNames and TurnModifierNames they give;
// any other text gives row 0.
constexpr PhraseTable<int32_t, 2> StartDistancePhrases = {{{"nearby", 1}, {"far away", 2}}};
constexpr PhraseTable<int32_t, 2> SurprisePhrases = {{{"party", 1}, {"monster", 2}}};
constexpr PhraseTable<int32_t, 3> TurnModifierPhrases = {{{"hard", 1}, {"difficult", 2}, {"impossible", 3}}};

// Changes the letters a to z only and ignores the locale, so bytes of UTF-8 sequences pass through
// untouched: "Orc 2" becomes "ORC 2". The text is taken by value so that a caller can move its
// string in and assign the result back.
std::string upperCaseAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// CombatRecord::read() fills none of these, so a converted combat carries the defaults: two empty
// sound lists, no night music, start 1800 and end 600.
struct CombatSounds {
  std::vector<std::string> backgroundSounds;
  std::vector<std::string> nightSounds;
  int32_t endTime = 600;
  int32_t startTime = 1800;
  int32_t useNightMusic = 0;

  // Writes the member "sounds".
  void write(JWriter& writer) const;
};

void CombatSounds::write(JWriter& writer) const {
  writer.beginObject("sounds");
  writer.beginObject("backgroundSounds");
  // Each sound is a member with the same key "sound" inside an object, not an array element, so
  // several sounds repeat the key.
  for (const std::string& sound : backgroundSounds) writer.writeString("sound", sound);
  writer.endObject();
  writer.beginObject("nightSounds");
  for (const std::string& sound : nightSounds) writer.writeString("sound", sound);
  writer.endObject();
  writer.writeBool("useNightMusic", useNightMusic != 0);
  writer.writeInt("startTime", startTime);
  writer.writeInt("endTime", endTime);
  writer.endObject();
}

// Some flags are stored in the opposite sense of their source key or of their output name; check
// both read() and write() before changing a default.
struct CombatRecord : EventRecord {
  int32_t distance = 0;
  // No source key sets the direction, so this default is what write() emits.
  int32_t direction = 15;  // "In Front Of"
  int32_t surprise = 0;
  int32_t autoApproach = 0;
  int32_t outdoors = 0;
  int32_t monsterTreasure = 1;
  int32_t partyNeverDies = 0;
  int32_t noExperience = 0;
  int32_t noMagic = 1;
  int32_t randomMonster = 0;
  std::string deathSound;
  std::string moveSound;
  std::string turnUdeadSound;
  int32_t monsterMorale = 0;
  int32_t turnModifier = 0;
  std::vector<MonsterEntry> monsters;
  CombatSounds sounds;

  void read(RunContext& ctx, JReader& eventCursor, JReader& details, bool pickOne);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Serves both event types; pickOne changes just the randomMonster flag and the key that holds each
// monster's number.
void CombatRecord::read(RunContext& ctx, JReader& eventCursor, JReader& details, bool pickOne) {
  readHeader(ctx, eventCursor, CombatEvent);
  // Missing keys are expected here and are not to be reported, so this has to come before the
  // first lookup in "details".
  details.optional = true;
  details.readString("deathSound", deathSound);
  details.readString("moveSound", moveSound);
  details.readString("turnUdeadSound", turnUdeadSound);
  details.loadString("text", text);

  distance = phraseValue(StartDistancePhrases, details.getString("start_distance"), 0);
  surprise = phraseValue(SurprisePhrases, details.getString("surprise"), 0);
  details.loadBoolInt("auto_approach", autoApproach);
  // Any text other than exactly "outdoors", a missing one included, counts as indoors.
  outdoors = details.getString("location") == "outdoors" ? 1 : 0;
  int32_t flag = 0;
  details.loadBoolInt("no_treasure_from_monsters", flag);
  // The source says "no treasure" and the output says "treasure", so the flag is inverted: 1 in
  // the source gives 0 here.
  monsterTreasure = flag == 0 ? 1 : 0;
  details.loadBoolInt("party_never_dies", partyNeverDies);
  // "magic_allowed" wins when it is present and is inverted: true gives noMagic 0. Otherwise
  // "magic_disabled" is taken as it stands, and with neither key magic is off.
  if (details.loadBoolInt("magic_allowed", flag)) {
    noMagic = flag == 0 ? 1 : 0;
  } else if (!details.loadBoolInt("magic_disabled", noMagic)) {
    noMagic = 1;
  }
  // The second spelling is tried only when the first gave no value, so it cannot overwrite it.
  if (!details.readInt("monster_morale_modifier", monsterMorale)) {
    details.readInt("monster_morale_modifier_pcnt", monsterMorale);
  }
  turnModifier = phraseValue(TurnModifierPhrases, details.getString("turn_modifier"), 0);
  randomMonster = pickOne ? 1 : 0;

  // All six slots are stored, used or not; write() drops the ones named "NONE".
  for (int32_t i = 1; i <= 6; ++i) {
    MonsterEntry entry;
    details.readString(NumberedName("monster_", i, "_type"), entry.name);
    // Upper case lets write() recognise "none" or "None" by one comparison with "NONE".
    entry.name = upperCaseAscii(std::move(entry.name));
    details.readInt(NumberedName("monster_", i, "_friendly"), entry.friendly);
    // The number of slot 3 is "monster_3_quantity" for Pick One Combat and "monster_3_count" for
    // Combat.
    details.readInt(NumberedName("monster_", i, pickOne ? "_quantity" : "_count"), entry.number);
    entry.characterType = CharacterTypeMonster;
    entry.fixedNumber = 1;
    monsters.push_back(std::move(entry));
  }

  readPictureName(details, "picture", picture1);
}

void CombatRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeStringIfSet("deathSound", deathSound);
  writer.writeStringIfSet("moveSound", moveSound);
  writer.writeStringIfSet("turnUdeadSound", turnUdeadSound);
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeEnum("direction", static_cast<uint32_t>(direction), DirectionSetNames);
  writer.writeEnum("surprise", static_cast<uint32_t>(surprise), SurpriseNames);
  writer.writeBool("autoApproach", autoApproach != 0);
  writer.writeBool("outdoors", outdoors != 0);
  writer.writeBool("monsterTreasure", monsterTreasure != 0);
  writer.writeBool("partyNeverDies", partyNeverDies != 0);
  writer.writeBool("noMagic", noMagic != 0);
  writer.writeInt("monsterMorale", monsterMorale);
  writer.writeEnum("turnModifier", static_cast<uint32_t>(turnModifier), TurnModifierNames);
  writer.writeBool("randomMonster", randomMonster != 0);
  // Inverted on output: noExperience 0 gives true. No source key sets it, so a converted combat
  // lets the party gain experience.
  writer.writeBool("partyGainsExp", noExperience == 0);
  sounds.write(writer);
  // After read() the list holds six entries, so the array is written even when every slot is
  // "NONE", and is then empty.
  if (!monsters.empty()) {
    writer.beginArray("monsters");
    for (const MonsterEntry& monster : monsters) {
      // The test comes before beginElement(), so an unused slot leaves no empty element behind.
      if (monster.name == "NONE") continue;
      writer.beginElement();
      monster.write(ctx, writer);
    }
    writer.endArray();
  }
  writer.endObject();
}

// The record is built anew for each event, so nothing carries over from one combat to the next.
void convertCombatEvent(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer,
                        bool pickOne) {
  CombatRecord record;
  record.read(ctx, eventCursor, detailsCursor, pickOne);
  record.write(ctx, writer);
}

void convertCombat(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertCombatEvent(ctx, eventCursor, detailsCursor, writer, false);
}

void convertPickOneCombat(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertCombatEvent(ctx, eventCursor, detailsCursor, writer, true);
}

// The two names share a record but need separate functions, since a row has no place for the
// pickOne argument.
constexpr EventTypeRow kRows[] = {
    {"Combat", convertCombat},
    {"Pick One Combat", convertPickOneCombat},
};

}  // namespace

EventTypeRows combatRows() { return kRows; }

}  // namespace zorv
