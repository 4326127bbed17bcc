/*
 * Converts the design's monsters into monsters.txt in a single pass, reading each element into a
 * MonsterRecord and writing it before the next. Reading also appends the monster's name to
 * ctx.design.monsterNames, so a name's position there is the monster's position in the design.
 * substituteBuiltInMonsterName relies on this: it finds the number of a built-in name in a fixed
 * table and takes the design's name at the same position. convertMonsters therefore has to run
 * before it.
 */
#include "databases/Monsters.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "databases/RecordDatabase.hpp"
#include "json/JReader.hpp"
#include "json/NumberedName.hpp"
#include "json/Phrases.hpp"
#include "platform/OutputFile.hpp"
#include "run/RunContext.hpp"

namespace zorv {

// An entry's position is its monster number, with KOBOLD at 0. Inserting or moving an entry would
// map the names behind it to different monsters of the design.
const std::array<std::string_view, 128> builtInMonsterNames = {
    "KOBOLD", "GOBLIN", "ORC", "HOBGOBLIN", "ORC CHIEFTAIN", "HOBGOBLIN LDR",
    "GNOLL", "OGRE", "TROLL", "HILL GIANT", "FIRE GIANT", "FROST GIANT",
    "CLOUD GIANT", "STORM GIANT", "GIANT RAT", "CARRION CRAWLER", "ENORMOUS SPIDER", "SKELETON",
    "ZOMBIE", "GHOUL", "GHAST", "WIGHT", "WRAITH", "MUMMY",
    "SPECTRE", "VAMPIRE", "LICH", "LIZARD MAN", "LIZARD MAN KING", "MINOTAUR",
    "DISPLACER BEAST", "BORING BEETLE", "GRIFFON", "HYDRA", "WYVERN", "BLACK DRAGON",
    "BLUE DRAGON", "GREEN DRAGON", "RED DRAGON", "WHITE DRAGON", "DRACOLICH", "BASILISK",
    "GORGON", "COCKATRICE", "BEHOLDER", "OGRE MAGE", "BULETTE", "SHAMBLING MOUND",
    "MARGOYLE", "DRACOLISK", "MOBAT", "BLACK PUDDING", "OTYUGH", "NEO OTYUGH",
    "SALAMANDER", "EFREETI", "EARTH ELEMENTAL", "FIRE ELEMENTAL", "UMBER HULK", "ETTIN",
    "OWL BEAR", "BUGBEAR", "MEDUSA", "GIANT SPIDER", "PHASE SPIDER", "POISONOUS SNAKE",
    "HELL HOUND", "GIANT CROCODILE", "DRIDER", "IRON GOLEM", "RAKSHASA", "PURPLE WORM",
    "DROW CHAMPION", "DROW PRIEST", "DROW SORCERESS", "DROW PRIESTESS", "WARRIOR", "CONJURER",
    "ACOLYTE", "GOON", "ARCHER", "THEURGIST", "PRIEST", "THUG",
    "EVIL CHAMPION", "MAGICIAN", "DARK CLERIC", "ROGUE", "DARK KNIGHT", "NECROMANCER",
    "HIGH PRIEST", "THIEF", "DARK WARLORD", "WIZARD", "ARCHPRIEST", "MASTER THIEF",
    "DARK OVERLORD", "MASTER WIZARD", "DARK DISCIPLE", "HIGH THIEF", "VAMPIRE LORD", "VAMPIRESS",
    "DAZMILAR", "OGRE SHAMAN", "SIR DUTIOCS", "VIDRUAND", "HILL GNT SHAMAN", "VAMPIRE PRIEST",
    "DROW AMAZON", "RAKSHASA RUKH", "ROAD GUARD", "KALLITHREA", "YEMANDRA", "KRONDASZ",
    "ARDERIEL", "TORNILEE", "ALIAS", "DRAGONBAIT", "NACACIA", "NPC ONE",
    "VALA", "SILK", "CAPTAIN DAENOR", "GRUNSCHKA", "STORM", "SHAL",
    "RAIZEL", "",
};

namespace {

// The attack keys after "attack_<n>", in the order they are looked up; the first absent one
// drops the attack.
constexpr std::array<std::string_view, 8> kAttackKeys = {
    "_damage_bonus", "_damage_dice_sides", "_nbr_attacks_per_2_rounds", "_num_damage_dice",
    "_unarmed_damage_bonus", "_unarmed_damage_dice_sides", "_unarmed_nbr_attacks_per_2_rounds",
    "_unarmed_num_damage_dice"};
// Positions in kAttackKeys of the values that reach the output; they have to follow any reordering
// of that table. The other five keys must be present but their values are not used.
constexpr size_t kDamageBonus = 0;
constexpr size_t kDamageDiceSides = 1;
constexpr size_t kNumDamageDice = 3;

// Five icon sizes fall onto three written sizes: "tall" and "wide" are both medium, "big" and
// "huge" both large. Another icon gives an empty size.
constexpr PhraseTable<std::string_view, 5> kSizes = {{
    {"small", "small"}, {"tall", "medium"}, {"wide", "medium"}, {"big", "large"}, {"huge", "large"}}};

std::string_view sizeOf(std::string_view sizeIcon) { return phraseValue(kSizes, sizeIcon, ""); }

// Most values stay the text found in the design and are passed on without conversion. attacks and
// items hold finished line values, so write only has to put a key before each.
struct MonsterRecord {
  std::string monsterClass;
  std::string name;
  std::string key;
  std::vector<std::string> attacks;
  std::string iconFile;
  std::string intelligence;
  std::string armorClass;
  std::string movementRate;
  std::string thac0;
  std::string magicResistance;
  std::string size;
  std::string morale;
  std::string experience;
  std::vector<std::string> items;
  std::string undead;

  void read(RunContext& ctx, JReader& monster);
  void write(RunContext& ctx) const;
};

void MonsterRecord::read(RunContext& ctx, JReader& monster) {
  monsterClass = monster.getString("class");
  name = monster.getString("name");
  // Done for each monster, whatever its name, because a skipped entry would shift the numbers of
  // the monsters after it.
  ctx.design.monsterNames.push_back(monster.getString("name"));
  key = monster.getString("id");

  // From the first attack key on, every lookup is silent.
  monster.optional = true;
  // An absent attack does not end the search: attack_3 is still looked up when attack_2 is
  // missing.
  for (int n = 1; n <= 9; ++n) {
    // Set to zero afresh for each attack, so nothing carries over from the one before.
    std::array<int32_t, kAttackKeys.size()> value{};
    bool complete = true;
    for (size_t k = 0; k < kAttackKeys.size() && complete; ++k) {
      complete = monster.readInt(NumberedName("attack_", n, kAttackKeys[k]), value[k]);
    }
    if (!complete) continue;
    // An attack without dice and without bonus does no damage and is dropped. One with 0 dice and
    // a bonus of 3 is kept.
    if (value[kNumDamageDice] == 0 && value[kDamageBonus] == 0) continue;
    // The order is sides, dice, bonus: one eight-sided die with a bonus of 2 becomes
    // "8,1,2,attacks".
    attacks.push_back(std::to_string(value[kDamageDiceSides]) + "," + std::to_string(value[kNumDamageDice]) +
                      "," + std::to_string(value[kDamageBonus]) + ",attacks");
  }
  iconFile = monster.getString("icon_index");
  intelligence = monster.getString("ability_intelligence_base");
  armorClass = monster.getString("armor_class_base");
  movementRate = monster.getString("movement_base");
  thac0 = monster.getString("thaco_base");
  magicResistance = monster.getString("magic_resist_base_percent");
  size = std::string(sizeOf(monster.getString("size_icon")));
  morale = monster.getString("morale_base");
  experience = monster.getString("experience_current");
  // A slot needs both its item and its count; if either is missing it is skipped without a report,
  // as lookups are silent by now, and the next slot is tried. An item "X" with a count of 3
  // becomes "X,3".
  for (int n = 0; n <= 8; ++n) {
    std::string itemName;
    int32_t count = 0;
    if (!monster.readString(NumberedName("equip_item_", n, "", 2), itemName)) continue;
    if (!monster.readInt(NumberedName("equip_item_", n, "_count", 2), count)) continue;
    items.push_back(itemName + "," + std::to_string(count));
  }
  undead = monster.getString("undead_type");
}

// Goes through ctx.databaseStream, so the RecordDatabaseFile of convertMonsters must still be
// alive. Sounds, hit dice and the hit point switch are the same for each monster, since the record
// has no fields for them.
void MonsterRecord::write(RunContext& ctx) const {
  OutputFile& f = *ctx.databaseStream;
  f.write("\n\\(BEGIN)\n");
  writeField(ctx, "class", monsterClass);
  writeField(ctx, "name", name);
  writeField(ctx, "Key", key);
  for (const std::string& attack : attacks) writeField(ctx, "attack", attack);
  writeField(ctx, "icon file", iconFile);
  writeField(ctx, "miss sound", "");
  writeField(ctx, "hit sound", "");
  writeField(ctx, "move sound", "");
  writeField(ctx, "death sound", "");
  writeField(ctx, "intelligence", intelligence);
  writeField(ctx, "armor class", armorClass);
  writeField(ctx, "movement rate", movementRate);
  writeField(ctx, "hit dice", "0");
  writeField(ctx, "hit dice bonus", "0");
  writeField(ctx, "treat HD as hit points", "no");
  writeField(ctx, "THAC0", thac0);
  writeField(ctx, "magic resistance", magicResistance);
  writeField(ctx, "size", size);
  writeField(ctx, "morale", morale);
  writeField(ctx, "experience point value", experience);
  for (const std::string& item : items) writeField(ctx, "item", item);
  writeField(ctx, "Undead", undead);
  f.write("\\(END)\n");
}

constexpr DatabaseHead MonstersHead = {
    "monsters.txt",
    "// Monster database file\n"
    "// The line above **must** be the first line of the monsters file!!!\n\n",
    "ConverZORV", "Monsters", ""};

}  // namespace

void convertMonsters(RunContext& ctx, JReader& monsters) {
  RecordDatabaseFile file(ctx, MonstersHead);

  // Positions in this list are monster numbers and must start at 0; names left from an earlier
  // conversion in the same context would shift them.
  ctx.design.monsterNames.clear();
  monsters.forEachElement([&](JReader& element) {
    JReader monster(element);  // optional is false again: a missing key is reported
    MonsterRecord record;
    record.read(ctx, monster);
    if (!file.discarded()) record.write(ctx);  // nothing to write: what was read is kept
  });
  file.close();
}

// An empty name is never replaced, because the loop stops at the table's empty entry before
// comparing it. That entry is also the loop's only bound.
bool substituteBuiltInMonsterName(const RunContext& ctx, std::string& name) {
  for (size_t i = 0; !builtInMonsterNames[i].empty(); ++i) {
    // "ORC" has number 2, so it is replaced only when the design has at least three monsters, and
    // then by the name of the third.
    if (builtInMonsterNames[i] == name && i < ctx.design.monsterNames.size()) {
      name = ctx.design.monsterNames[i];
      return true;
    }
  }
  return false;
}

}  // namespace zorv
