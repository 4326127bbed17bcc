#include "json/PieceTokens.hpp"

#include <cstring>
#include <new>

#include "json/TreeBuilder.hpp"

namespace zorv {

static_assert(int{kLexValue} == TValue && int{kLexColon} == TColon && int{kLexOpenBrace} == TOpenBrace &&
                  int{kLexCloseBrace} == TCloseBrace && int{kLexOpenBracket} == TOpenBracket &&
                  int{kLexCloseBracket} == TCloseBracket && int{kLexComma} == TComma && int{kLexEnd} == TNone,
              "one numbering of the tokens");

// The next of the tokens lexed in pieces, taken as the reader's own tokenizer takes its own:
// the same line counting, texts and statuses.
Token PieceTokens::pieceToken(bool name) {
  while (lexNext_ == lexEnd_) {
    if (!nextPiece()) {
      takenAll_ = true;
      st_.setStatus(ParseStatus::EndOfInput);
      return TNone;
    }
  }
  const LexToken& t = *lexNext_++;
  closerTaken_ = false;
  pieceLine(t);
  if (t.closer != kLexEnd) {
    closerPending_ = true;
    pendingCloser_ = static_cast<Token>(t.closer);
  }
  if (t.kind == kLexValue) {
    TextArena& text = st_.doc.text;
    if (t.isName) {
      if (name) {
        nameKnown_ = true;
        knownName_ = pieceNames_[t.text];
        return TValue;
      }
      // Lexed as a name, a value only where a colon follows, a syntax error: the text goes after
      // the piece's texts, in room that its name leaves there.
      const std::string_view value = piece_->names.names()[t.text];
      tokenStart_ = text.size();
      std::memcpy(text.room(value.size()), value.data(), value.size());
      text.commit(value.size());
      tokenLength_ = value.size();
      return TValue;
    }
    if (name) {
      blockName_ = std::string_view(text.data() + t.text, t.length);
    } else {
      tokenStart_ = t.text;
      tokenLength_ = t.length;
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
bool PieceTokens::nextPiece() {
  if (piece_) lineBase_ += piece_->lineFeeds;
  piece_ = lexers_.next();
  lexNext_ = lexEnd_ = nullptr;
  if (!piece_) return false;
  if (piece_->changed) st_.inputChanged();
  if (piece_->failed) {
    // Nothing of it is taken.
    lexNext_ = lexEnd_ = piece_->tokens.data();
    throw std::bad_alloc();
  }
  // The piece's texts lie in the arena from its offset on.
  JDocument& d = st_.doc;
  d.text.truncate(piece_->begin + piece_->textSize);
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
size_t PieceTokens::taken() const noexcept {
  if (takenAll_) return file_.size();
  if (!piece_ || lexNext_ == piece_->tokens.data()) return piece_ ? piece_->begin : 0;
  const size_t index = static_cast<size_t>(lexNext_ - piece_->tokens.data()) - 1;
  try {
    LexPiece again;
    again.begin = piece_->begin;
    again.end = piece_->end;
    std::vector<char> texts(again.end - again.begin + 16);
    std::vector<uint32_t> ends;
    lexPiece(piece_->bytes.get(), again.end == file_.size(), texts.data(), again, &ends);
    if (index >= ends.size()) return piece_->end;  // the input changed meanwhile
    return again.begin + ends[index] + (closerTaken_ ? piece_->tokens[index].closerBytes : 0);
  } catch (const std::bad_alloc&) {
    return piece_->end;
  }
}

// Lexed in pieces, most members are a name and a value, each a token with its colon or comma
// merged: those are taken here a member at a time, as the builder's loop would take them.
// Called where a member name is next; leaves the tokens where one is next again.
JNode* PieceTokens::takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
  JDocument& d = st_.doc;
  while (lexEnd_ - lexNext_ >= 2) {
    const LexToken& name = lexNext_[0];
    const LexToken& value = lexNext_[1];
    if (!name.isName || name.closer != kLexColon || value.kind != kLexValue || value.isName ||
        value.closer != kLexComma) {
      break;
    }
    lexNext_ += 2;
    closerTaken_ = true;
    pieceLine(name);
    const uint32_t nameId = pieceNames_[name.text];
    previousName = nameId;
    treebuild::noteMemberName(d, members, list, nameId);
    last = takeValue(members, last, nameId, value);
  }
  return last;
}

// The same for the elements of an array: values, each with its comma merged.
JNode* PieceTokens::takeElements(JNodeList& elements, JNode* last) {
  while (lexNext_ != lexEnd_) {
    const LexToken& value = *lexNext_;
    if (value.kind != kLexValue || value.isName || value.closer != kLexComma) break;
    ++lexNext_;
    closerTaken_ = true;
    last = takeValue(elements, last, 0, value);
  }
  return last;
}

// A plain value of the current piece, as the parser appends one.
JNode* PieceTokens::takeValue(JNodeList& list, JNode* last, uint32_t name, const LexToken& value) {
  pieceLine(value);
  JNode* added = treebuild::appendText(st_.doc, list, last, name, value.text, value.length, st_.line);
  if (!added) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
  return added;
}

}  // namespace zorv
