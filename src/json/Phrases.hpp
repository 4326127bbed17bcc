#pragma once
// Phrase tables: the source's English phrases (or names) and what each gives, compared exactly
// (letter case matters), first match wins.
#include <array>
#include <cstdint>
#include <string_view>

namespace zorv {

template <typename Value>
struct Phrase {
  std::string_view phrase;
  Value value;
};

template <typename Value, size_t N>
using PhraseTable = std::array<Phrase<Value>, N>;

// Lets the table alone decide Value, so that "none" can stand for a std::string_view.
template <typename T>
struct FromTable {
  using type = T;
};

// The value of the first row whose phrase equals text; none when no row does.
template <typename Value, size_t N>
const Value* findPhrase(const PhraseTable<Value, N>& table, std::string_view text) {
  for (const Phrase<Value>& row : table) {
    if (row.phrase == text) return &row.value;
  }
  return nullptr;
}

// Sets out to the phrase's value; false (out unchanged) when no row matches.
template <typename Value, size_t N, typename Out>
bool findPhrase(const PhraseTable<Value, N>& table, std::string_view text, Out& out) {
  const Value* value = findPhrase(table, text);
  if (value) out = static_cast<Out>(*value);
  return value != nullptr;
}

// The phrase's value, or `otherwise` when no row matches.
template <typename Value, size_t N>
Value phraseValue(const PhraseTable<Value, N>& table, std::string_view text,
                  typename FromTable<Value>::type otherwise) {
  const Value* value = findPhrase(table, text);
  return value ? *value : otherwise;
}

// The other way round: the phrase of the first row with this value, or `otherwise`.
template <typename Value, size_t N>
std::string_view phraseOf(const PhraseTable<Value, N>& table, const typename FromTable<Value>::type& value,
                          std::string_view otherwise) {
  for (const Phrase<Value>& row : table) {
    if (row.value == value) return row.phrase;
  }
  return otherwise;
}

// The search of an enumeration table: the index of the first of the count names equal to
// text, or -1.
inline int nameIndex(const std::string_view* names, int count, std::string_view text) {
  for (int i = 0; i < count; ++i) {
    if (names[i] == text) return i;
  }
  return -1;
}

// Sets index to the name's index; false (index unchanged) when no name is equal to text.
template <size_t N>
bool findName(const std::array<std::string_view, N>& names, std::string_view text, int32_t& index) {
  const int i = nameIndex(names.data(), static_cast<int>(N), text);
  if (i < 0) return false;
  index = i;
  return true;
}

}  // namespace zorv
