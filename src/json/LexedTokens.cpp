#include "json/LexedTokens.hpp"

#include <cstring>
#include <new>

#include "json/InputFile.hpp"

namespace zorv {

static_assert(int{kLexValue} == TValue && int{kLexColon} == TColon && int{kLexOpenBrace} == TOpenBrace &&
                  int{kLexCloseBrace} == TCloseBrace && int{kLexOpenBracket} == TOpenBracket &&
                  int{kLexCloseBracket} == TCloseBracket && int{kLexComma} == TComma && int{kLexEnd} == TNone,
              "one numbering of the tokens");

// The next of the tokens lexed in pieces, taken as the reader's own tokenizer takes its own:
// the same line counting, texts and statuses.
Token LexedTokens::pieceToken(bool name) {
  while (lexNext_ == lexEnd_) {
    if (!nextPiece()) {
      takenAll_ = true;
      st_.setStatus(ParseStatus::EndOfInput);
      return TNone;
    }
  }
  const LexToken& t = *lexNext_++;
  closerTaken_ = false;
  countLinesTo(t);
  if (t.closer != kLexEnd) {
    closerPending_ = true;
    pendingCloser_ = static_cast<Token>(t.closer);
  }
  if (t.kind == kLexValue) {
    TextArena& text = st_.doc.text;
    if (t.isName && name) {
      value_.knownName(pieceNames_[t.text]);
    } else if (t.isName) {
      // Lexed as a name, a value only where a colon follows: its text goes after the piece's
      // texts, in room that its name leaves there.
      value_.nameAsValue(text, piece_->names.names()[t.text]);
    } else {
      value_.lexed(text, t, name);
    }
    return TValue;
  }
  if (t.kind == kLexEnd) {
    takenAll_ = t.length == kLexEndOfInput;
    st_.setStatus(static_cast<int>(t.length));
  }
  return static_cast<Token>(t.kind);
}

// Waits for the next piece; false after the last.
bool LexedTokens::nextPiece() {
  if (piece_) lineBase_ += piece_->lineFeeds;
  piece_ = source_.next();
  lexNext_ = lexEnd_ = nullptr;
  if (!piece_) return false;
  if (piece_->changed) st_.inputChanged();
  if (piece_->failed) {
    // Nothing of it is taken.
    lexNext_ = lexEnd_ = piece_->tokens.data();
    throw std::bad_alloc();
  }
  // The piece's texts lie in the arena from its base on.
  JDocument& d = st_.doc;
  d.text.truncate(piece_->textBase + piece_->textSize);
  // Its names, in the order they first occur: the order in which the tokens would intern them.
  const std::vector<std::string_view>& names = piece_->names.names();
  pieceNames_.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) pieceNames_[i] = d.internName(names[i]);
  lexNext_ = piece_->tokens.data();
  lexEnd_ = lexNext_ + piece_->tokens.size();
  return true;
}

// The input taken by the tokens taken so far, from its start; lexing the current piece again
// tells where its token ends. At worst (out of memory for that) the piece's end.
size_t LexedTokens::taken() const noexcept {
  if (!file_) return 0;
  if (takenAll_) return file_->size();
  if (!piece_ || lexNext_ == piece_->tokens.data()) return piece_ ? piece_->begin : 0;
  const size_t index = static_cast<size_t>(lexNext_ - piece_->tokens.data()) - 1;
  try {
    LexPiece again;
    again.begin = piece_->begin;
    again.end = piece_->end;
    again.input = piece_->input;
    std::vector<char> texts(again.end - again.begin + 16);
    std::vector<uint32_t> ends;
    lexTokens(again.end - again.begin, again.end == file_->size(), texts.data(), again, &ends);
    if (index >= ends.size()) return piece_->end;  // the input changed meanwhile
    return again.begin + ends[index] + (closerTaken_ ? piece_->tokens[index].closerBytes : 0);
  } catch (const std::bad_alloc&) {
    return piece_->end;
  }
}

}  // namespace zorv
