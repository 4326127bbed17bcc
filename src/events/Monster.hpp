#pragma once
// The Monster event, and the monster entries that it and the combats write.
#include <cstdint>
#include <string>
#include <string_view>

#include "events/Goods.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

inline constexpr int32_t CharacterTypeCharacter = 1;
inline constexpr int32_t CharacterTypeNpc = 2;
inline constexpr int32_t CharacterTypeMonster = 3;
inline constexpr int32_t CharacterTypeFake = 127;
inline constexpr int32_t CharacterTypeInParty = 128;

// The name of a character type code; any code without a name is "UNKNOWN".
std::string_view characterTypeName(int32_t code);
// The code of a character type name; any other text is 0.
int32_t characterTypeCode(std::string_view name);

struct MonsterEntry {
  int32_t fixedNumber = 0;
  int32_t number = 0;
  int32_t diceSides = 0;
  int32_t diceNumber = 0;
  int32_t diceBonus = 0;
  std::string name;
  int32_t characterType = 0;
  int32_t friendly = 0;
  int32_t moraleAdjustment = 0;
  MoneyRecord money;
  ItemList possessions;

  // Reads the next element of the cursor's current array; false when there is none.
  bool read(const RunContext& ctx, JReader& cursor);
  // Writes one object; the caller has begun the array element (or written the member name).
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace zorv
