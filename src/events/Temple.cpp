/*
 * Reads the Temple event, works out which spells the temple sells, and writes both. The design
 * gives only a highest spell level; fillSpellList turns it into a spell list from a fixed table.
 * The event's read does this as its last step, while code that builds a temple without read has to
 * call fillSpellList itself before write.
 */
#include "events/Temple.hpp"

#include <array>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// The name is written out whole, bars included. Its third part repeats the level in every row, so
// change the two together.
struct TempleOffer {
  std::string_view name;
  int32_t level;
};

// The temple's offer, cut off at its highest spell level. There is no level-2 spell.
constexpr std::array<TempleOffer, 11> TempleSpellTable = {{
    {"Cure Light Wounds|cleric|1|3", 1},
    {"Cure Blindness|cleric|3|37", 3},
    {"Cure Disease|cleric|3|39", 3},
    {"Neutralize Poison|cleric|4|67", 4},
    {"Cure Serious Wounds|cleric|4|58", 4},
    {"Cure Critical Wounds|cleric|5|71", 5},
    {"Raise Dead|cleric|5|75", 5},
    {"Stone To Flesh|magic-user|6|113", 6},
    {"Heal|cleric|6|36", 6},
    {"Restoration|cleric|7|102", 7},
    {"Resurrection|cleric|7|105", 7},
}};

}  // namespace

// Appends without clearing, so call it once per record; a second call would list the spells twice.
// A limit of 2 gives just the level 1 spell, 5 gives seven spells, 7 or more gives all eleven, and
// 0 or less gives none.
void TempleRecord::fillSpellList(int32_t maxSpellLevel) {
  for (const TempleOffer& offer : TempleSpellTable) {
    if (offer.level > maxSpellLevel) continue;
    TempleSpell spell;
    spell.name = std::string(offer.name);
    // The level is copied from the row; memorized and selected keep their start values.
    spell.level = offer.level;
    spellbook.spells.push_back(spell);
  }
}

void TempleRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TempleEvent);
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.loadBoolInt("allow_donations", allowDonations);
  details.loadEnum("cost_modifier", costFactor, CostFactorNames);
  details.readInt("highest_spell_level_offered", maxLevel);
  details.readInt("chain_event_donation_trigger_platinum", donationTrigger);
  details.readInt("chain_event_donations", donationChain);
  details.readInt("chain_event_donation_trigger_platinum", totalDonation);
  details.readString("text_1", text);
  details.readString("text_2", text2);
  rereadPictureName(details, picture1);
  // Has to follow the lookup of highest_spell_level_offered, since maxLevel is the cut-off.
  fillSpellList(maxLevel);
}

void TempleRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceExit", forceExit != 0);
  writer.writeBool("allowDonations", allowDonations != 0);
  writer.writeEnum("costFactor", static_cast<uint32_t>(costFactor), CostFactorNames);
  writer.writeInt("maxLevel", maxLevel);
  writer.writeInt("donationTrigger", donationTrigger);
  writer.writeUnsigned("donationChain", donationChain);
  writer.writeInt("totalDonation", totalDonation);
  // The spellbook is an object nested inside "particular", which is why two objects are closed at
  // the end.
  writer.beginObject("spellbook");
  writer.writeBool("useLimits", spellbook.useLimits != 0);
  writer.beginArray("spellList");
  // Spells appear in table order, by rising level. An empty list still gives an empty array.
  for (const TempleSpell& spell : spellbook.spells) {
    writer.oneLineElement([&] {
      writer.writeString("name", spell.name);
      writer.writeInt("memorized", spell.memorized);
      writer.writeInt("level", spell.level);
      writer.writeInt("selected", spell.selected);
    });
  }
  writer.endArray();
  writer.endObject();
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Temple", convertRecord<TempleRecord>}};

}  // namespace

EventTypeRows templeRows() { return kRows; }

}  // namespace zorv
