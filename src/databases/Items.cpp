/*
 * Converts the design's item list into items.txt and leaves the final item names in the run
 * context. All elements are first read into a list, because whether a name repeats is known only
 * once the later ones have been read. convertItems then walks the list, adds suffixes where names
 * clash, writes each record through the shared database stream and finally moves the names to
 * ctx.design.itemNames. itemNameExists searches that list, so the conversion has to come first.
 */
#include "databases/Items.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "databases/RecordDatabase.hpp"
#include "json/JReader.hpp"
#include "platform/Console.hpp"
#include "platform/OutputFile.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// Codes 0 to 11 stand for these names instead of a packed one.
constexpr std::array<std::string_view, 12> kLocationNames = {
    "WEAPON", "SHIELD", "ARMOR", "HANDS", "HEAD", "WAIST",
    "ROBE",   "CLOAK",  "FEET",  "FINGER", "QUIVER", "CANNOT"};

std::string locationName(uint32_t code) {
  if (code < kLocationNames.size()) return std::string(kLocationNames[code]);
  constexpr std::string_view kDigits = "? 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name(6, '?');
  // The test comes before the decrement, so i runs from 5 down to 0 and the unsigned index is
  // never used after wrapping.
  for (size_t i = 6; i-- > 0;) {
    name[i] = kDigits[code % 38];
    code /= 38;
  }
  return name;
}

// Indexed by ItemRecord::weaponType, so the order matters: the 3 that read stores for
// "hand_thrown" is written as "hand held or thrown".
constexpr std::array<std::string_view, 10> kWeaponTypeNames = {
    "not weapon", "hand held blunt", "hand held cutting", "hand held or thrown", "sling",
    "bow",        "crossbow",        "thrown only",       "ammo",                "SpellCaster"};

std::string_view weaponTypeName(int32_t type) {
  if (type < 0 || static_cast<size_t>(type) >= kWeaponTypeNames.size()) return "unknown";
  return kWeaponTypeNames[static_cast<size_t>(type)];
}

// Pairs a key of the item's object with the class name that goes into a "baseclass" line when that
// key reads "1".
struct UsableClass {
  std::string_view key;
  std::string_view className;
};
// One key serves both rangers and paladins, so it is read twice.
constexpr std::array<UsableClass, 7> kUsableClasses = {{
    {"useable_cleric", "cleric"},
    {"useable_fighter", "fighter"},
    {"useable_knight", "knight"},
    {"useable_magic_user", "magic user"},
    {"useable_paladin_ranger", "ranger"},
    {"useable_paladin_ranger", "paladin"},
    {"useable_thief", "thief"},
}};

// Toward zero; a rate that is not a number counts as none, one beyond 32 bits as the bound.
int32_t wholeRounds(double rate) {
  // This test has to come first: comparisons with NaN are false, so NaN would pass both bounds
  // below and reach the cast, which is undefined for it.
  if (std::isnan(rate)) return 0;
  // Converting a double outside the 32-bit range is undefined, so both ends are clamped before the
  // cast. Both limits are exact as doubles. Within them 1.5 becomes 1 and -0.5 becomes 0.
  if (rate <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (rate >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(rate);
}

// A negative bonus brings its own sign, so "+" is added only from 0 upwards: 2, 6, -1 gives
// "2d6-1" and 2, 6, 0 gives "2d6+0".
std::string damageDice(int32_t dice, int32_t sides, int32_t bonus) {
  return std::to_string(dice) + "d" + std::to_string(sides) + (bonus < 0 ? "" : "+") + std::to_string(bonus);
}

std::string_view yesNo(bool value) { return value ? "yes" : "no"; }

// The non-empty "items" makes RecordDatabaseFile publish its stream as ctx.databaseStream, which
// ItemRecord::write needs.
constexpr DatabaseHead ItemsHead = {
    "items.txt",
    "// Item database file\n"
    "// The line above **must** be the first line of the items file!!!\n\n",
    "ConverZORV", "items", ""};

}  // namespace

void ItemRecord::read(JReader& item) {
  jsonLine = item.elementLine();
  identifiedName = item.getString("identified_name");
  name = identifiedName;
  id = item.getString("id");
  cost = item.getInt("price_platinum");
  encumbrance = item.getInt("encumbrance_coins");
  cursed = item.getBool("cursed");
  charges = item.getInt("num_charges");
  const std::string readySlot = item.getString("ready_slot");
  if (readySlot == "weapon_hand") {
    readiedLocation = packLocationName("WEAPON");
  } else if (readySlot == "none") {
    readiedLocation = packLocationName("CANNOT");
  } else {
    // readiedLocation is not assigned here and keeps its initial value, the packed "WEAPON".
    item.reportError(format("Cannot determine readied location of %s", readySlot.c_str()));
  }
  hands = item.getInt("hands_needed");
  smallDamageSides = item.getInt("vs_small_numSides");
  smallDamageDice = item.getInt("vs_small_numDice");
  smallDamageBonus = item.getInt("vs_small_bonus");
  largeDamageSides = item.getInt("vs_large_numSides");
  largeDamageDice = item.getInt("vs_large_numDice");
  largeDamageBonus = item.getInt("vs_large_bonus");
  rateOfFire = item.getDouble("rate");
  acBase = item.getInt("protection_base");
  acBonus = item.getInt("protection_bonus");
  const std::string type = item.getString("weapon_type");
  if (type == "hand_thrown") {
    weaponType = 3;
  } else {
    // weaponType keeps its initial 0, which is written as "not weapon".
    item.reportError(format("Cannot determine weapon type of \"%s\"", type.c_str()));
  }
  combatRange = item.getInt("range");
  specialAbility = item.getString("special_ability");
  for (const UsableClass& usable : kUsableClasses) {
    if (item.getString(usable.key) == "1") usableClasses.emplace_back(usable.className);
  }
  bundleQuantity = item.getInt("bundle_quantity");
  // Must be taken before the next line replaces a zero: a quantity of 0 is written as bundle 1
  // with "no", while a real 1 is written as bundle 1 with "yes".
  canHalveJoin = bundleQuantity != 0;
  if (bundleQuantity == 0) bundleQuantity = 1;
}

// Needs ctx.databaseStream to be set, that is, a live RecordDatabaseFile with a sharedBy name. The
// lines from "Examine Event ID" to "ammo type", apart from the fixed "location carried" and "ASL",
// show the record's initial values, because read does not fill those fields.
void ItemRecord::write(RunContext& ctx) const {
  OutputFile& f = *ctx.databaseStream;
  f.write("\n\\(BEGIN)\n");
  f.write("// jsonLineNumber = " + std::to_string(jsonLine) + "\n");
  writeField(ctx, "name", name);
  writeField(ctx, "id name", identifiedName);
  writeIntField(ctx, "ROF per round", wholeRounds(rateOfFire));
  writeIntField(ctx, "combat range", combatRange);
  writeIntField(ctx, "cost", cost);
  writeIntField(ctx, "hands to carry", hands);
  for (const std::string& usable : usableClasses) writeField(ctx, "baseclass", usable);
  writeField(ctx, "small/medium damage dice",
             damageDice(smallDamageDice, smallDamageSides, smallDamageBonus));
  writeField(ctx, "large damage dice", damageDice(largeDamageDice, largeDamageSides, largeDamageBonus));
  writeIntField(ctx, "AC base", acBase);
  writeIntField(ctx, "AC bonus", acBonus);
  writeIntField(ctx, "encumbrance", encumbrance);
  writeField(ctx, "cursed", yesNo(cursed));
  writeField(ctx, "readied location", locationName(readiedLocation));
  writeIntField(ctx, "bundle quantity", bundleQuantity);
  writeField(ctx, "CanHalveJoin", yesNo(canHalveJoin));
  writeField(ctx, "Special Ability", specialAbility);
  writeField(ctx, "weapon type", weaponTypeName(weaponType));
  writeIntField(ctx, "number of charges", charges);
  writeIntField(ctx, "Examine Event ID", examineEventId);
  writeField(ctx, "Examine Label", examineLabel);
  writeField(ctx, "recharge rate", rechargeRate);
  writeField(ctx, "launch sound", launchSound);
  writeField(ctx, "hit sound", hitSound);
  writeField(ctx, "miss sound", missSound);
  writeField(ctx, "missile sprite", missileSprite);
  writeField(ctx, "hit sprite", hitSprite);
  writeIntField(ctx, "attack bonus", attackBonus);
  writeIntField(ctx, "experience", experience);
  writeField(ctx, "non lethal", yesNo(nonLethal));
  writeField(ctx, "location carried", "none");
  writeField(ctx, "ASL", "fake,zero,0x0");
  writeField(ctx, "ammo type", ammoType);
  writeField(ctx, "usable", "no");
  f.write("\\(END)\n");
}

std::vector<ItemRecord> readItems(JReader& items) {
  std::vector<ItemRecord> list;
  items.forEachElement([&](JReader& element) {
    JReader item(element);  // optional is false again: a missing key is reported
    ItemRecord record;
    record.read(item);
    list.push_back(std::move(record));
  });
  return list;
}

void convertItems(RunContext& ctx, JReader& items) {
  RecordDatabaseFile file(ctx, ItemsHead);
  std::vector<ItemRecord> list = readItems(items);

  // A record's name may change at its first match; later records are then compared with the
  // changed name, so of three Swords only the first two get a suffix. Counting who holds each
  // name from record i on spares the comparisons of a name that no later record holds.
  std::unordered_map<std::string, size_t> holders;
  // At the start of round i the map counts, by current name, the records from i to the end.
  for (const ItemRecord& record : list) ++holders[record.name];
  // The count follows the name: the old name is released before the change and the new one counted
  // after it, since the record's current name is the map key.
  const auto addSuffix = [&](ItemRecord& record) {
    --holders[record.name];
    record.name += "|" + record.id;
    ++holders[record.name];
  };
  for (size_t i = 0; i < list.size(); ++i) {
    // With three "Sword" records of ids 1, 2 and 3, round 0 starts at a count of 3. The first
    // match makes "Sword|1" and "Sword|2", the count of "Sword|1" is 1, and the inner loop ends
    // before it reaches the third.
    for (size_t j = i + 1; j < list.size() && holders[list[i].name] > 1; ++j) {
      if (list[j].name != list[i].name) continue;
      addSuffix(list[i]);
      addSuffix(list[j]);
    }
    // Record i leaves the count, so the next round again sees only itself and later records. Its
    // name is final from here on, because later rounds change only records after i, and so it can
    // be written.
    --holders[list[i].name];
    if (!file.discarded()) list[i].write(ctx);  // nothing to write: the names are kept
  }
  // Moves the names out of the records, so this has to follow the writing. The order stays that of
  // the design.
  for (ItemRecord& record : list) ctx.design.itemNames.push_back(std::move(record.name));
  file.close();
}

bool itemNameExists(const RunContext& ctx, std::string_view name) {
  for (const std::string& item : ctx.design.itemNames) {
    if (item == name) return true;
  }
  return false;
}

}  // namespace zorv
