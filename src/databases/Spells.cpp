/*
 * Converts each element of the design's spell list into one record of spells.txt.
 * SpellRecord::read translates the design's phrases through small tables and composes values such
 * as the name and the range; write then puts out a fixed sequence of lines, many with constant
 * content. A spell is read and written before the next one, and no state passes between them. The
 * writing goes through ctx.databaseStream, so convertSpells keeps its RecordDatabaseFile alive
 * around the loop.
 */
#include "databases/Spells.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "databases/RecordDatabase.hpp"
#include "json/JReader.hpp"
#include "json/Phrases.hpp"
#include "platform/OutputFile.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// The lookup falls back to "none", so an unknown save result is written just like
// "no_save_possible".
constexpr PhraseTable<std::string_view, 4> kSaveResults = {{
    {"no_save_possible", "none"},
    {"save_negates", "negates"},
    {"save_for_half_dmg", "half damage"},
    {"special_save", "use THAC0"},
}};

// Looked up with the spell book, not with a class: druid spells go to the cleric and device spells
// to the magic user. Another book leaves "cast by" empty.
constexpr PhraseTable<std::string_view, 4> kCasterClasses = {{
    {"cleric", "cleric"},
    {"magic-user", "magicUser"},
    {"druid", "cleric"},
    {"device", "magicUser"},
}};

// A kind outside this table leaves the "save versus" line out.
constexpr PhraseTable<std::string_view, 2> kSaveKinds = {{
    {"save_vs_poison", "Par/Pois/DM"},
    {"save_vs_spell", "spell"},
}};

// A target type outside this table gives an empty value, and the "targeting type" line is still
// written.
constexpr PhraseTable<std::string_view, 6> kTargetings = {{
    {"self", "self"},
    {"select_by_target_count", "selectByCount"},
    {"select_area_line_end", "arealinepickend"},
    {"select_area_cone", "areacone"},
    {"select_area_square", "areasquare"},
    {"select_area_circle", "areacircle"},
}};

// Each line looks its keys up afresh, so a key used by several lines is reported for each.
struct SpellRecord {
  // Taken from "id", which also ends the composed name.
  int32_t key = 0;
  std::string name;
  std::string saveResult;
  int32_t level = 0;
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  int32_t targetNumber = 0;
  int32_t targetQuantity = 0;
  std::string school;
  std::string castBy;
  std::string canTargetFriend;
  std::string saveVersus;  // empty: no line
  std::string specialAbility;
  std::string targetingType;
  int32_t castingTime = 0;
  std::string targetDuration;
  int32_t priority = 0;
  std::string inCamp;
  std::string targetRange;

  void read(JReader& spell);
  void write(RunContext& ctx) const;
};

// Builds a formula in the target's text form: a base of 3 and 1 per level give "3+1*level". A
// negative step keeps its sign after the plus, as in "3+-1*level". The base is read in a statement
// of its own, because the order of two lookups inside one expression is not fixed and missing keys
// would be reported in either order.
std::string perLevel(JReader& spell, std::string_view baseKey, std::string_view perLevelKey) {
  const int32_t base = spell.getInt(baseKey);
  return std::to_string(base) + "+" + std::to_string(spell.getInt(perLevelKey)) + "*level";
}

void SpellRecord::read(JReader& spell) {
  key = spell.getInt("id");
  name = spell.getString("name");
  if (name.empty()) name = "ID";
  name += "|" + spell.getString("spell_book");
  name += "|" + spell.getString("spell_level");
  name += "|" + spell.getString("id");
  saveResult = std::string(phraseValue(kSaveResults, spell.getString("save_result"), "none"));
  level = spell.getInt("spell_level");
  // One key feeds both width and height, so the written area is always square.
  targetWidth = spell.getInt("target_area_square_size");
  targetHeight = spell.getInt("target_area_square_size");
  // The minimum count serves as both the target number and the target quantity.
  targetNumber = spell.getInt("target_min_count");
  targetQuantity = spell.getInt("target_min_count");
  // The school keeps the design's own wording, while "cast by" gets the translated class: a
  // "druid" book is written as school "druid", cast by "cleric".
  school = spell.getString("spell_book");
  castBy = std::string(phraseValue(kCasterClasses, spell.getString("spell_book"), ""));
  canTargetFriend = spell.getYesNo("target_friendly");
  // The empty fallback is what tells write to leave the line out.
  saveVersus = std::string(phraseValue(kSaveKinds, spell.getString("save_vs"), ""));
  specialAbility = spell.getString("special_ability");
  targetingType = std::string(phraseValue(kTargetings, spell.getString("target_type"), ""));
  castingTime = spell.getInt("cast_time_in_segments");
  targetDuration = perLevel(spell, "duration_base_rounds", "duration_rounds_added_per_level");
  priority = spell.getInt("cast_priority");
  // Only the exact text "none" gives "no"; other text, even an empty one, gives "yes".
  inCamp = spell.getString("non_combat_targeting") == "none" ? "no" : "yes";
  targetRange = perLevel(spell, "range_base_squares", "range_squares_added_per_level");
}

// Needs the shared stream set up by convertSpells. Lines with a literal value are the same for
// each spell and do not depend on what read found.
void SpellRecord::write(RunContext& ctx) const {
  OutputFile& f = *ctx.databaseStream;
  f.write("\n\\(BEGIN)\n");
  writeIntField(ctx, "Key", key);
  writeField(ctx, "name", name);
  writeField(ctx, "save result", saveResult);
  writeIntField(ctx, "level", level);
  writeIntField(ctx, "target width", targetWidth);
  writeIntField(ctx, "target height", targetHeight);
  writeIntField(ctx, "target number", targetNumber);
  writeIntField(ctx, "target quantity", targetQuantity);
  writeField(ctx, "casting sound", "");
  writeField(ctx, "Key", "0");
  writeField(ctx, "cast msg", "");
  writeField(ctx, "missile sound", "");
  writeField(ctx, "coverage sound", "");
  writeField(ctx, "hit sound", "");
  writeField(ctx, "linger sound", "");
  writeField(ctx, "cast art", "");
  writeField(ctx, "missile art", "");
  writeField(ctx, "target cover art", "");
  writeField(ctx, "target hit art", "");
  writeField(ctx, "target linger art", "");
  writeField(ctx, "school", school);
  writeField(ctx, "cast by", castBy);
  writeField(ctx, "can target friend", canTargetFriend);
  writeField(ctx, "cumulative", "");
  writeField(ctx, "can memorize", "");
  writeField(ctx, "allow scribe", "");
  writeField(ctx, "auto scribe", "");
  writeField(ctx, "can be dispelled", "");
  writeField(ctx, "lingers", "");
  writeField(ctx, "linger affects once", "");
  // The only line that depends on the spell; the other lines are written even when their value is
  // empty.
  if (!saveVersus.empty()) writeField(ctx, "save versus", saveVersus);
  writeField(ctx, "Special Ability", specialAbility);
  writeField(ctx, "targeting type", targetingType);
  writeIntField(ctx, "casting time", castingTime);
  writeField(ctx, "casting time units", "");
  writeField(ctx, "target duration", targetDuration);
  writeField(ctx, "duration units", "");
  writeIntField(ctx, "priority", priority);
  writeField(ctx, "in camp", inCamp);
  writeField(ctx, "in combat", "yes");
  writeField(ctx, "target range", targetRange);
  writeField(ctx, "attack bonus", "0");
  writeField(ctx, "damage", "0");
  writeField(ctx, "protection bonus", "0");
  writeField(ctx, "healing", "0");
  writeField(ctx, "price", "0");
  writeField(ctx, "spell effect", "");
  writeField(ctx, "activate script", "");
  writeField(ctx, "modify script", "");
  writeField(ctx, "saving throw script", "");
  writeField(ctx, "saving throw failed script", "");
  writeField(ctx, "saving throw succeeded script", "");
  writeField(ctx, "begin script", "");
  writeField(ctx, "end script", "");
  f.write("\\(END)\n");
}

// The non-empty "Spells" makes the file the shared stream that SpellRecord::write uses.
constexpr DatabaseHead SpellsHead = {
    "spells.txt",
    "// Spell database file\n",
    "ConverZORV", "Spells", ""};

}  // namespace

void convertSpells(RunContext& ctx, JReader& spells) {
  RecordDatabaseFile file(ctx, SpellsHead);

  spells.forEachElement([&](JReader& element) {
    JReader spell(element);  // optional is false again: a missing key is reported
    // A fresh record for each element, so no value of the previous spell can remain in it.
    SpellRecord record;
    record.read(spell);
    if (!file.discarded()) record.write(ctx);  // nothing to write: what was read is kept
  });
  file.close();
}

}  // namespace zorv
