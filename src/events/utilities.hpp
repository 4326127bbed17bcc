#pragma once
// Special items, keys and quests named by events, and the number in a "special ..." text.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zorv {

class JWriter;

inline constexpr uint8_t SpecialItemKind = 1;
inline constexpr uint8_t SpecialKeyKind = 2;
inline constexpr uint8_t SpecialQuestKind = 4;
inline constexpr uint8_t TakeOperation = 1;
inline constexpr uint8_t GiveOperation = 2;

// One element of a target "specialItems" list.
struct SpecialItemRef {
  uint8_t kindBits = 0;       // SpecialItemKind, SpecialKeyKind, SpecialQuestKind
  uint8_t operationBits = 0;  // TakeOperation, GiveOperation
  int32_t index = 0;
  int32_t itemId = 0;

  // One array element (call beginElement first).
  void write(JWriter& writer) const;
};

// The array "specialItems", one object per element; an empty list gives an empty array.
void writeSpecialItems(JWriter& writer, const std::vector<SpecialItemRef>& items);

// The decimal number that follows the first `skip` characters of a text such as "special item 3":
// leading blanks, optional sign, digits. No digits (or a text too short) give 0; the value
// saturates at the 32-bit range.
int32_t numberAfter(std::string_view text, size_t skip);

}  // namespace zorv
