/*
 * Splits a text such as "special item 5" into its kind and its number. parseSpecialText finds the
 * prefix, steps over one character and hands the rest to leadingNumber, which accepts it only if
 * it starts like a decimal number.
 */
#include "events/SpecialText.hpp"

#include "json/JReader.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// Compared as prefixes of the text.
constexpr PhraseTable<SpecialKind, 3> SpecialPrefixes = {{
    {"special key", SpecialKind::Key},
    {"special item", SpecialKind::Item},
    {"special quest", SpecialKind::Quest},
}};

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A formatted decimal scan: leading blanks, an optional sign, at least one digit.
std::optional<int32_t> leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  // Only the low 32 bits are kept, so 4294967301 gives 5.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(JReader::leadingInt64(text))));
}

}  // namespace

SpecialText parseSpecialText(std::string_view text) {
  SpecialText parsed;
  for (const auto& [prefix, kind] : SpecialPrefixes) {
    if (text.substr(0, prefix.size()) != prefix) continue;
    parsed.kind = kind;
    // In "special quest 4" the prefix takes 13 characters, index 13 is the separator and the
    // number starts at 14. Both size checks keep the accesses below inside the text.
    const size_t numberAt = prefix.size() + 1;
    if (text.size() > prefix.size()) parsed.blankAfterPrefix = text[prefix.size()] == ' ';
    if (text.size() > numberAt) parsed.number = leadingNumber(text.substr(numberAt));
    break;
  }
  return parsed;
}

}  // namespace zorv
