// The monster, spell and item databases.
#include <cstdio>

#include "Sections.hpp"
#include "Words.hpp"

namespace gen {

namespace {

const Names kMonsterAdjectives = {"Kobold", "Goblin", "Orc", "Troll", "Ogre", "Gnoll", "Ghoul",
                                  "Wight", "Hobgoblin", "Lizard Man"};
const Names kMonsterRoles = {"Scout", "Raider", "Chieftain", "Shaman", "Guard", "Archer", "Brute"};
const Names kSpellNames = {"Cure Light Wounds", "Fireball", "Magic Missile", "Sleep", "Bless",
                           "Hold Person", "Lightning Bolt", "Stinking Cloud", "Web", "Haste",
                           "Slow", "Dispel Magic"};
const Names kRates = {"1", "2", "0.5", "1.5", "3"};
// Texts that strain a number reader: a negative, a value that fits a double but not a float, a
// word, nothing at all, and a value below the smallest normal double.
const Names kWildRates = {"-0.5", "1e308", "abc", "", "1e-320"};

// The database's id of the record at index i; wild: now and then a duplicate of the first.
int recordId(Design& d, int i) { return d.wild() && d.rng().perMille(40) ? 1 : i + 1; }

// Writes no attack at all or up to three, numbered from 1 without gaps, with the same eight
// members for each.
void writeMonsterAttacks(Design& d) {
  int attacks = d.rng().range(0, 3);
  for (int n = 1; n <= attacks; ++n) {
    // Builds the member name from the attack's number: for n = 2, "num_damage_dice" becomes
    // "attack_2_num_damage_dice".
    auto k = [n](const char* suffix) { return "attack_" + std::to_string(n) + "_" + suffix; };
    d.number(k("damage_bonus"), -2, 5);
    d.number(k("damage_dice_sides"), 2, 12);
    d.number(k("nbr_attacks_per_2_rounds"), 1, 4);
    d.number(k("num_damage_dice"), 0, 4);
    d.number(k("unarmed_damage_bonus"), 0, 2);
    d.number(k("unarmed_damage_dice_sides"), 2, 6);
    d.number(k("unarmed_nbr_attacks_per_2_rounds"), 1, 2);
    d.number(k("unarmed_num_damage_dice"), 1, 2);
  }
}

// Unlike the attacks, equipment counts from 0 and pads to two digits: "equip_item_00" goes with
// "equip_item_00_count". The longest key has 19 characters, so it fits the buffer with its
// terminator.
void writeMonsterEquipment(Design& d) {
  int equipment = d.rng().range(0, 3);
  for (int n = 0; n < equipment; ++n) {
    char k[32];
    std::snprintf(k, sizeof k, "equip_item_%02d", n);
    // The name comes from the design's own item list, the same one that writeItem reads.
    d.text(k, d.item());
    std::snprintf(k, sizeof k, "equip_item_%02d_count", n);
    d.number(k, 1, 20);
  }
}

// lastName: the name of the monster before, which a wild design now and then repeats.
void writeMonster(Design& d, int i, std::string& lastName) {
  Rng& rng = d.rng();
  d.beginObject({});
  d.text("class", rng.perMille(300) ? "undead" : "monster");
  // One draw a statement: the order of draws within an expression is the compiler's.
  const std::string_view role = rng.pick(kMonsterRoles);
  const std::string_view adjective = rng.pick(kMonsterAdjectives);
  // The index makes each name unique before the wild repeat below: at i = 4, "Orc" and "Scout"
  // give "Orc Scout 5".
  std::string name = std::string(adjective) + " " + std::string(role) + " " + std::to_string(i + 1);
  // The tests before the draw matter: a design that is not wild, and the first monster of any
  // design, spend no draw here. Since lastName then takes the repeated name, several monsters in a
  // row can share it.
  if (d.wild() && i > 0 && rng.perMille(60)) name = lastName;  // duplicate name
  lastName = name;
  d.text("name", name);
  d.number("id", recordId(d, i));
  writeMonsterAttacks(d);
  d.text("icon_index", "icon_" + std::to_string(rng.range(1, 60)) + ".png");
  d.number("ability_intelligence_base", 1, 18);
  d.number("armor_class_base", -5, 10);
  d.number("movement_base", 3, 18);
  d.number("thaco_base", 1, 20);
  d.number("magic_resist_base_percent", 0, 90);
  d.phrase("size_icon", Names{"small", "tall", "wide", "big", "huge"});
  d.number("morale_base", 0, 100);
  d.number("experience_current", 5, 20000);
  writeMonsterEquipment(d);
  // Drawn apart from "class" above, so the two need not agree.
  d.phrase("undead_type", Names{"none", "skeleton", "zombie", "ghoul", "vampire"});
  d.end('}');
}

void writeSpell(Design& d, int i) {
  d.beginObject({});
  d.number("id", recordId(d, i));
  // The twelve names are used in turn. From index 12 on they come round again, so numbered gets
  // the index to tell them apart: spell 12 is "Cure Light Wounds" once more, passed with 12.
  std::string name(kSpellNames[static_cast<size_t>(i) % kSpellNames.size()]);
  if (i >= static_cast<int>(kSpellNames.size())) name = numbered(name, i);
  d.text("name", name);
  d.phrase("spell_book", Names{"cleric", "magic-user", "druid", "device"});
  d.number("spell_level", 1, 9);
  d.phrase("save_result", Names{"no_save_possible", "save_negates", "save_for_half_dmg", "special_save"});
  d.number("target_area_square_size", 0, 5);
  d.number("target_min_count", 0, 6);
  d.bit("target_friendly");
  d.phrase("save_vs", Names{"save_vs_poison", "save_vs_spell", "none"});
  // Mostly empty; sentence() runs, and spends its draws, only when a text is wanted.
  d.text("special_ability", d.rng().perMille(700) ? "" : d.sentence());
  d.phrase("target_type", Names{"self", "select_by_target_count", "select_area_line_end",
                                "select_area_cone", "select_area_square", "select_area_circle"});
  d.number("cast_time_in_segments", 1, 10);
  d.number("duration_base_rounds", 0, 10);
  d.number("duration_rounds_added_per_level", 0, 3);
  d.number("cast_priority", 0, 100);
  d.phrase("non_combat_targeting", Names{"none", "self", "party"});
  d.number("range_base_squares", 0, 12);
  d.number("range_squares_added_per_level", 0, 2);
  d.end('}');
}

void writeItem(Design& d, int i) {
  Rng& rng = d.rng();
  d.beginObject({});
  d.number("id", recordId(d, i));
  // The index must stay below the length of itemNames, which the constructor fills with
  // size().items entries.
  std::string name = d.itemNames()[static_cast<size_t>(i)];
  // The repeat comes from the list and not from the name last written, so it does not carry on
  // from item to item as with monsters. The item's own name is then missing from its record,
  // though item() can still return it elsewhere.
  if (d.wild() && i > 0 && rng.perMille(80)) name = d.itemNames()[static_cast<size_t>(i - 1)];
  d.text("identified_name", name);
  d.number("price_platinum", 0, 5000);
  d.number("encumbrance_coins", 0, 500);
  d.flag("cursed", rng.perMille(100));
  d.number("bundle_quantity", 0, 20);
  d.number("num_charges", 0, 50);
  d.phrase("ready_slot", Names{"weapon_hand", "none"});
  d.number("hands_needed", 0, 2);
  d.number("vs_small_numSides", 2, 12);
  d.number("vs_small_numDice", 1, 3);
  d.number("vs_small_bonus", -2, 3);
  d.number("vs_large_numSides", 2, 12);
  d.number("vs_large_numDice", 1, 3);
  d.number("vs_large_bonus", -2, 3);
  // The conditional operator settles the chance before either pick, so the order of draws stays
  // fixed even within this one expression.
  d.member("rate", [&](const std::string& k) {
    d.scalar(k, d.wild() && rng.perMille(100) ? rng.pick(kWildRates) : rng.pick(kRates), true);
  });
  d.number("protection_base", 0, 10);
  d.number("protection_bonus", 0, 5);
  d.phrase("weapon_type", "hand_thrown");
  d.number("range", 0, 12);
  d.text("special_ability", rng.perMille(800) ? "" : d.sentence());
  for (const char* k : {"useable_cleric", "useable_fighter", "useable_knight",
                        "useable_magic_user", "useable_paladin_ranger", "useable_thief"}) {
    d.bit(k);
  }
  d.end('}');
}

}  // namespace

void writeMonsters(Design& d) {
  // Leaves before the array is opened, so a dropped section writes neither its name nor a bracket
  // that would need closing.
  if (d.dropSection()) return;
  d.beginArray("monsters");
  // Lives outside the loop to carry a name from one monster to the next. It starts empty, but
  // writeMonster sets it at index 0 and reads it only after that.
  std::string lastName;
  for (int i = 0; i < d.size().monsters; ++i) writeMonster(d, i, lastName);
  d.end(']');
}

void writeSpells(Design& d) {
  if (d.dropSection()) return;
  d.beginArray("spells");
  for (int i = 0; i < d.size().spells; ++i) writeSpell(d, i);
  d.end(']');
}

void writeItems(Design& d) {
  if (d.dropSection()) return;
  d.beginArray("items");
  for (int i = 0; i < d.size().items; ++i) writeItem(d, i);
  d.end(']');
}

}  // namespace gen
