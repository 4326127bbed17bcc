#pragma once
// The last value token as both token sources hand it to the builder: a value's text in the
// arena, or a member name, known by its id or by its text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "json/LexToken.hpp"
#include "json/ParseState.hpp"

namespace zorv {

class TokenValue {
 public:
  size_t start() const { return start_; }
  size_t length() const { return length_; }
  // The id of the member name just taken, which follows the member named previous.
  uint32_t memberName(ParseState& st, uint32_t previous) {
    if (nameKnown_) {
      nameKnown_ = false;
      return knownName_;
    }
    return st.memberName(previous, nameText_);
  }
  void knownName(uint32_t id) {
    nameKnown_ = true;
    knownName_ = id;
  }
  // A value token whose text the lexer put in the arena; where name, a member name.
  void lexed(const TextArena& text, const LexToken& t, bool name) {
    if (name) {
      nameText_ = std::string_view(text.data() + t.text, t.length);
    } else {
      start_ = t.text;
      length_ = t.length;
    }
  }
  // A name lexed where a value stands (a syntax error, mostly): its text goes after the arena's.
  void nameAsValue(TextArena& text, std::string_view name) {
    start_ = text.size();
    std::memcpy(text.room(name.size()), name.data(), name.size());
    text.commit(name.size());
    length_ = name.size();
  }
  // An empty value at the arena's end.
  void empty(const TextArena& text) {
    start_ = text.size();
    length_ = 0;
  }

 private:
  size_t start_ = 0;
  size_t length_ = 0;
  bool nameKnown_ = false;
  uint32_t knownName_ = 0;
  std::string_view nameText_;
};

}  // namespace zorv
