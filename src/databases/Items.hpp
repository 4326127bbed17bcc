#pragma once
// The items database and the run-wide item list that event treasure lists check names against.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class JReader;
struct RunContext;

// The target names where an item is readied by six characters packed into 32 bits in base 38,
// most significant first: 0 is '?', 1 a space, 2-11 the digits, 12-37 the letters A-Z.
constexpr uint32_t packLocationName(std::string_view name) {
  uint32_t code = 0;
  for (size_t i = 0; i < 6; ++i) {
    const char c = i < name.size() ? name[i] : ' ';
    uint32_t digit = 0;
    if (c == ' ') {
      digit = 1;
    } else if (c >= '0' && c <= '9') {
      digit = 2 + static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'Z') {
      digit = 12 + static_cast<uint32_t>(c - 'A');
    }
    code = code * 38 + digit;
  }
  return code;
}

struct ItemRecord {
  int32_t jsonLine = 0;
  std::string name;  // the identified name, made unique when the database is written
  std::string id;
  std::string identifiedName;
  std::string ammoType = "none";
  std::string hitSound = "none";
  std::string missSound = "none";
  std::string launchSound = "none";
  int32_t experience = 0;
  int32_t cost = 0;
  int32_t encumbrance = 0;
  int32_t attackBonus = 0;
  bool cursed = false;
  int32_t bundleQuantity = 0;
  bool canHalveJoin = false;
  int32_t charges = 0;
  uint32_t readiedLocation = packLocationName("WEAPON");
  int32_t hands = 0;
  int32_t smallDamageSides = 0;
  int32_t smallDamageDice = 0;
  int32_t smallDamageBonus = 0;
  int32_t largeDamageSides = 0;
  int32_t largeDamageDice = 0;
  int32_t largeDamageBonus = 0;
  double rateOfFire = 0.0;
  int32_t acBase = 0;
  int32_t acBonus = 0;
  int32_t weaponType = 0;
  std::vector<std::string> usableClasses;
  int32_t combatRange = 0;
  int32_t examineEventId = 0;
  std::string examineLabel = "NOTIMPLEMENTED";
  std::string rechargeRate = "never";
  bool nonLethal = true;
  std::string specialAbility;
  std::string missileSprite = "none";
  std::string hitSprite = "none";

  // The cursor is entered into the item's object.
  void read(JReader& item);
  // One record to the shared database output stream.
  void write(RunContext& ctx) const;
};

// The items of the design's "items" list, in order, each as its element says.
std::vector<ItemRecord> readItems(JReader& items);
// Reads every item, makes repeated names unique, writes "items.txt" and keeps the final names
// in ctx.design.itemNames.
void convertItems(RunContext& ctx, JReader& items);
// True when some item of the design carries exactly this (final) name.
bool itemNameExists(const RunContext& ctx, std::string_view name);

}  // namespace zorv
