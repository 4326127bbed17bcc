/*
 * Turns a piece's bytes into tokens and numbers the member names met on the way. lexTokens empties
 * the piece's names, then has the lexer fill the token room until it stops or gives the end token.
 * Names whose guessed successor fails go through a hash table with linear probing, and each result
 * corrects the guess for next time.
 */
#include "json/LexPiece.hpp"

#include "json/Lexer.hpp"


namespace zorv {

namespace {
using textscan::sameText;

// The final shift mixes high bits into the low ones, the only ones the table's mask keeps.
uint64_t nameHash(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h ^ (h >> 29);
}
}  // namespace

LexToken* LexTokens::room(size_t n) {
  if (n > capacity_) {
    // Old room goes first, so both are never held together; capacity_ stays 0 if the allocation
    // throws.
    data_.reset();
    capacity_ = 0;
    data_.reset(static_cast<LexToken*>(::operator new(n * sizeof(LexToken))));
    capacity_ = n;
  }
  size_ = 0;
  return data_.get();
}

void LexTokens::release() {
  data_.reset();
  capacity_ = size_ = 0;
}

size_t lexTokens(size_t count, bool last, char* texts, LexPiece& piece, std::vector<uint32_t>* ends) {
  LexToken* const tokens = piece.tokens.room(count + 1);  // no byte starts two tokens
  size_t made = 0;
  piece.names.clear();
  piece.failed = false;
  Lexer lexer;
  lexer.start(piece.input, count, last, texts, piece.textBase);
  for (;;) {
    LexToken& token = tokens[made];
    if (!lexer.next(token, piece.names)) break;
    ++made;
    if (ends) ends->push_back(static_cast<uint32_t>(lexer.tokenEnd()));
    if (token.kind == kLexEnd) break;
  }
  piece.tokens.setSize(made);
  piece.lineFeeds = lexer.lines();
  piece.textSize = lexer.textsUsed();
  return lexer.pos();
}

void PieceNames::clear() {
  names_.clear();
  expected_.clear();
  slots_.assign(64, 0);
  next_.assign(1, 0);
  last_ = 0;
}

uint32_t PieceNames::numberAfterMiss(std::string_view name) {
  const uint32_t number = lookUp(name);
  // Follows lookUp, which may grow next_. Names a, b, a leave next_ as 1, 2, 1.
  next_[last_] = number + 1;
  last_ = number + 1;
  return number;
}

uint32_t PieceNames::lookUp(std::string_view name) {
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(nameHash(name)) & mask;
  for (; slots_[i]; i = (i + 1) & mask) {
    if (sameText(names_[slots_[i] - 1], name)) return slots_[i] - 1;
  }
  names_.push_back(name);
  expected_.emplace_back(name);
  next_.push_back(0);
  const auto number = static_cast<uint32_t>(names_.size() - 1);
  slots_[i] = number + 1;
  // At most half full, so probing always meets a free slot: the 33rd name doubles 64 slots.
  if (names_.size() * 2 > slots_.size()) {
    std::vector<uint32_t> bigger(slots_.size() * 2, 0);
    for (uint32_t n = 0; n < names_.size(); ++n) {
      size_t k = static_cast<size_t>(nameHash(names_[n])) & (bigger.size() - 1);
      while (bigger[k]) k = (k + 1) & (bigger.size() - 1);
      bigger[k] = n + 1;
    }
    slots_.swap(bigger);
  }
  return number;
}

}  // namespace zorv
