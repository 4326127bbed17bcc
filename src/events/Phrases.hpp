#pragma once
// Source phrases and the value each gives; comparisons are exact (letter case matters).
#include <array>
#include <cstdint>
#include <string_view>

namespace zorv {

struct PhraseRow {
  std::string_view phrase;
  int32_t value;
};

// Sets out to the value of the first row whose phrase equals text; false (out unchanged) when none.
template <size_t N>
bool findPhrase(const std::array<PhraseRow, N>& table, std::string_view text, int32_t& out) {
  for (const PhraseRow& row : table) {
    if (row.phrase == text) {
      out = row.value;
      return true;
    }
  }
  return false;
}

}  // namespace zorv
