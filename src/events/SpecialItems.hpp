#pragma once
// The Special Items event, and the list of special items, keys and quests that it and the
// Utilities event write.
#include <cstdint>
#include <vector>

namespace zorv {

class JWriter;
struct SpecialText;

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

  // Kind and number of a special text; no prefix gives no kind, no number keeps index 0.
  static SpecialItemRef of(const SpecialText& special);
  // One array element (call beginElement first).
  void write(JWriter& writer) const;
};

// The array "specialItems", one object per element; an empty list gives an empty array.
void writeSpecialItems(JWriter& writer, const std::vector<SpecialItemRef>& items);

}  // namespace zorv
