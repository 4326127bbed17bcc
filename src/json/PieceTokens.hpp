#pragma once
// The tokens of a large input lexed in pieces side by side (PieceLexer), handed to the tree
// builder in input order as the reader's own tokenizer would hand them: the same texts, line
// counting and statuses. Members and elements that are a plain value with its colon or comma
// are taken a whole run at a time.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "json/InputFile.hpp"
#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "json/PieceLexer.hpp"

namespace zorv {

class PieceTokens {
 public:
  PieceTokens(ParseState& state, PieceLexers& lexers, const InputFile& file)
      : st_(state), lexers_(lexers), file_(file) {}
  PieceTokens(const PieceTokens&) = delete;
  PieceTokens& operator=(const PieceTokens&) = delete;

  // The second token of a merged pair is most tokens of a piece: it is handed out here.
  Token token(bool name = false) {
    if (closerPending_) {
      closerPending_ = false;
      closerTaken_ = true;
      return pendingCloser_;
    }
    return pieceToken(name);
  }
  Token tokenQuick() { return token(); }

  size_t valueStart() const { return tokenStart_; }
  size_t valueLength() const { return tokenLength_; }
  // The id of the member name just taken, which follows the member named previous.
  uint32_t memberName(uint32_t previous) {
    if (nameKnown_) {
      nameKnown_ = false;
      return knownName_;
    }
    return st_.memberName(previous, blockName_);
  }
  JNode* takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName);
  JNode* takeElements(JNodeList& elements, JNode* last);

  // The input taken by the tokens taken so far, from its start; all of it, and more asked for.
  size_t taken() const noexcept;
  bool takenAll() const { return takenAll_; }

 private:
  Token pieceToken(bool name);
  bool nextPiece();
  JNode* takeValue(JNodeList& list, JNode* last, uint32_t name, const LexToken& value);
// Counts the lines up to the end of a token lexed in the current piece.
  void pieceLine(const LexToken& t) {
    const int64_t line = lineBase_ + t.lineFeeds;
    if (line != st_.line) st_.countLines(static_cast<unsigned>(line - st_.line));
  }

  ParseState& st_;
  PieceLexers& lexers_;
  const InputFile& file_;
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
  size_t tokenStart_ = 0;
  size_t tokenLength_ = 0;
  bool nameKnown_ = false;
  uint32_t knownName_ = 0;
  std::string_view blockName_;
};

}  // namespace zorv
