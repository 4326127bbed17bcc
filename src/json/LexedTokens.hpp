#pragma once
// The tree builder's token source where lexers run side by side: the pieces' tokens in input
// order, handed out as the reader's own tokens (StreamTokens) are: the same texts, line
// counting and statuses, and the same runs of plain members and elements.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "json/LexPiece.hpp"
#include "json/Lexer.hpp"
#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "json/TokenValue.hpp"

namespace zorv {

class InputFile;

class LexedTokens {
 public:
  // file, when given, is the input as a regular file, for taken().
  LexedTokens(ParseState& state, PieceSource& source, const InputFile* file)
      : st_(state), source_(source), file_(file) {}
  LexedTokens(const LexedTokens&) = delete;
  LexedTokens& operator=(const LexedTokens&) = delete;

  // The second token of a merged pair is most tokens of a piece: it is handed out here.
  Token token(bool name = false) {
    if (closerPending_) {
      closerPending_ = false;
      closerTaken_ = true;
      return pendingCloser_;
    }
    return pieceToken(name);
  }

  size_t valueStart() const { return value_.start(); }
  size_t valueLength() const { return value_.length(); }
  uint32_t memberName(uint32_t previous) { return value_.memberName(st_, previous); }

  // The runs of plain members and elements, as the lexer merged each value with its comma or
  // its list's end.
  struct Run {
    uint32_t last = 0;  // the last member's name
  };
  Run memberRun(uint32_t previous) const { return Run{previous}; }
  bool nextMember(Run& run, RunValue& value) {
    if (closerPending_ || lexEnd_ - lexNext_ < 2) return false;
    const LexToken& name = lexNext_[0];
    const LexToken& plainValue = lexNext_[1];
    if (!name.isName || name.closer != kLexColon || !plain(plainValue, 2, kLexCloseBrace)) return false;
    lexNext_ += 2;
    took(plainValue, value);
    value.name = run.last = pieceNames_[name.text];
    value.text = plainValue.text;
    value.length = plainValue.length;
    return true;
  }
  void endMembers(const Run& run, uint32_t& previousName) const { previousName = run.last; }
  Run elementRun() const { return Run{}; }
  bool nextElement(Run& /*run*/, RunValue& value) {
    if (closerPending_ || lexNext_ == lexEnd_ || !plain(*lexNext_, 1, kLexCloseBracket)) return false;
    const LexToken& plainValue = *lexNext_++;
    took(plainValue, value);
    value.text = plainValue.text;
    value.length = plainValue.length;
    return true;
  }
  void endElements(const Run& /*run*/) const {}

  // The input taken by the tokens taken so far, from its start; all of it, and more asked for.
  size_t taken() const noexcept;
  bool takenAll() const { return takenAll_; }

 private:
  Token pieceToken(bool name);
  bool nextPiece();
  // A value that a comma or the list's closer (kind) follows, merged or as the token after it
  // (at ahead of the next one).
  bool plain(const LexToken& value, ptrdiff_t ahead, LexKind closer) const {
    if (value.kind != kLexValue || value.isName) return false;
    if (value.closer == kLexComma || value.closer == closer) return true;
    return value.closer == kLexEnd && lexEnd_ - lexNext_ > ahead && lexNext_[ahead].kind == closer;
  }
  void took(const LexToken& token, RunValue& value) {
    closerTaken_ = token.closer == kLexComma;
    if (!closerTaken_ && token.closer != kLexEnd) {
      // The list's end, merged: the builder takes it next.
      closerPending_ = true;
      pendingCloser_ = static_cast<Token>(token.closer);
    }
    value.lines = static_cast<unsigned>(lineBase_ + token.lineFeeds - st_.line);
  }
  // Counts the lines up to the end of a token of the current piece.
  void countLinesTo(const LexToken& t) {
    const int64_t line = lineBase_ + t.lineFeeds;
    if (line != st_.line) st_.countLines(static_cast<unsigned>(line - st_.line));
  }

  ParseState& st_;
  PieceSource& source_;
  const InputFile* const file_;
  // The current piece's tokens still to take and the line its first byte is on.
  const LexPiece* piece_ = nullptr;
  const LexToken* lexNext_ = nullptr;
  const LexToken* lexEnd_ = nullptr;
  int64_t lineBase_ = 1;
  std::vector<uint32_t> pieceNames_;  // the current piece's names, interned
  bool takenAll_ = false;       // to the end of the input, and asked for more
  bool closerPending_ = false;  // the second token of a merged pair is next
  bool closerTaken_ = false;    // the last token taken is one
  Token pendingCloser_ = TNone;
  // The last value token's text in the arena; a member name lexed as one, or where it stands.
  TokenValue value_;
};

}  // namespace zorv
