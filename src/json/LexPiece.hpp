#pragma once
// A piece of the input as the lexers that run side by side take it: its tokens, its names and
// its texts' place, and the source that hands the pieces out in input order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "json/LexToken.hpp"
#include "json/TextScans.hpp"

namespace zorv {

// A piece's tokens. The lexer writes them straight into room for as many tokens as the piece
// has bytes, and one more (no byte starts two tokens): no check and no clearing per token. The
// room is only an address range until the tokens are written, so it costs no memory otherwise.
class LexTokens {
 public:
  const LexToken* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const LexToken& operator[](size_t i) const { return data_[i]; }
  const LexToken& front() const { return data_[0]; }
  const LexToken& back() const { return data_[size_ - 1]; }
  void clear() { size_ = 0; }
  // Room for n tokens, from the first on; keeps none.
  LexToken* room(size_t n);
  void setSize(size_t n) { size_ = n; }
  void assign(const LexToken& token) {
    room(1)[0] = token;
    size_ = 1;
  }
  // Gives the room back.
  void release();

 private:
  struct Release {
    void operator()(LexToken* p) const { ::operator delete(p); }
  };
  std::unique_ptr<LexToken[], Release> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// The names of a piece, numbered in the order they first occur: the reader interns each once
// per piece rather than at every member.
class PieceNames {
 public:
  void clear();
  // Sibling names repeat in the same order from object to object: the name given after the
  // last one last time is tried before hashing.
  uint32_t number(std::string_view name) {
    const uint32_t guess = next_[last_];
    if (guess != 0 && textscan::sameText(names_[guess - 1], name)) {
      last_ = guess;
      return guess - 1;
    }
    return numberAfterMiss(name);
  }
  // The name most likely next: the one given after the last one last time (null: none yet).
  const textscan::ExpectedName* expected() const {
    const uint32_t guess = next_[last_];
    return guess ? &expected_[guess - 1] : nullptr;
  }
  // That name stood next: its number.
  uint32_t takeExpected() {
    last_ = next_[last_];
    return last_ - 1;
  }
  const std::vector<std::string_view>& names() const { return names_; }

 private:
  uint32_t numberAfterMiss(std::string_view name);
  uint32_t lookUp(std::string_view name);
  std::vector<std::string_view> names_;  // they point into the piece's bytes
  std::vector<textscan::ExpectedName> expected_;  // the same, for the compare of what stands next
  std::vector<uint32_t> slots_;          // number + 1, 0 for a free slot
  // Per number + 1 (0: none yet), the number + 1 of the name given after it last.
  std::vector<uint32_t> next_;
  uint32_t last_ = 0;  // the number + 1 of the name given last
};

// A range of the input and its tokens.
struct LexPiece {
  size_t begin = 0;  // from the start of the input
  size_t end = 0;
  const unsigned char* input = nullptr;  // its bytes, input[0, end - begin)
  LexTokens tokens;  // a piece the tokenizer stops in ends with kLexEnd
  PieceNames names;
  size_t textBase = 0;     // where its texts start in the tree's arena
  size_t textSize = 0;     // of its texts
  uint32_t lineFeeds = 0;  // in the piece, up to where it was lexed
  bool failed = false;     // out of memory
  bool changed = false;    // the file no longer holds the piece's bytes
};

// Lexes piece.input[0, count) into piece's tokens, names, line feeds and texts. The value texts
// go to texts, which has room for count bytes and sixteen more; the tokens give them from
// piece.textBase on. Returns where the lexing ended: count, where the tokenizer stopped (after
// the line feed in a string), or, unless last says the input ends there, the start of a token
// that runs past count (no token is made for it, and lineFeeds and textSize end before it).
// ends, when given, gets where each token ends, from the piece's start.
size_t lexTokens(size_t count, bool last, char* texts, LexPiece& piece, std::vector<uint32_t>* ends = nullptr);

// Where the pieces come from, in input order: null after the last; a piece handed out stays
// valid until the next call.
class PieceSource {
 public:
  virtual const LexPiece* next() = 0;

 protected:
  ~PieceSource() = default;
};

}  // namespace zorv
