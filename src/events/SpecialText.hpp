#pragma once
// Texts that name a special key, item or quest: "special key 2", "special item 5",
// "special quest 4". A prefix, one separating character, then a decimal number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv {

enum class SpecialKind : uint8_t { None, Key, Item, Quest };

struct SpecialText {
  SpecialKind kind = SpecialKind::None;
  bool blankAfterPrefix = false;  // the separating character is a blank
  // Read as the reader reads every number (saturated at the 64-bit range, then its low 32 bits);
  // none when no digits follow, so that the target keeps its start value.
  std::optional<int32_t> number;

  // The number of a quest text whose prefix is followed by a blank, as "special quest 4".
  std::optional<int32_t> questNumber() const {
    return kind == SpecialKind::Quest && blankAfterPrefix ? number : std::nullopt;
  }
};

// No prefix begins another, so the order in which they are tested does not matter.
SpecialText parseSpecialText(std::string_view text);

}  // namespace zorv
