#pragma once
// The reader's own tokenizer: the input in blocks (windows of a regular file, else 1000 bytes of
// the stream at a time) with one character of lookahead. Value texts go straight to the end of
// the tree's text arena.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "json/ParseState.hpp"
#include "json/ParseStatus.hpp"
#include "json/TextScans.hpp"

namespace zorv {

class StreamTokens {
 public:
  // file, when given, is the stream as a regular file read by position.
  StreamTokens(ParseState& state, std::FILE* input, InputFile* file) : st_(state), input_(input), file_(file) {}
  StreamTokens(const StreamTokens&) = delete;
  StreamTokens& operator=(const StreamTokens&) = delete;

  void skipByteOrderMark();
  // Takes the first token when it is '{', as token() would. Any other cannot start the design
  // (false): it is only scanned to where token() would end it, for the line feeds it takes in,
  // and one that runs on for kFirstTokenScan bytes (the NULs of a device or of a sparse file) is
  // left on the line it starts on, so that the parse fails at once whatever follows.
  bool takeOpeningBrace();
  static constexpr size_t kFirstTokenScan = size_t{1} << 20;
  Token token(bool name = false);
  // Colons and commas mostly follow their token at once: those skip the tokenizer's loop.
  Token tokenQuick() {
    unsigned char c;
    if (hasPushback_) {
      hasPushback_ = false;
      c = static_cast<unsigned char>(pushback_);
    } else if (blockPos_ < blockCount_) {
      c = block_[blockPos_];
      if (c != ':' && c != ',' && c != '}' && c != ']') return token();
      ++blockPos_;
    } else {
      return token();
    }
    return closerToken(c);
  }

  // The last value token.
  size_t valueStart() const { return tokenStart_; }
  size_t valueLength() const { return st_.doc.text.size() - tokenStart_; }
  // The id of the member name just taken, which follows the member named previous.
  uint32_t memberName(uint32_t previous) {
    if (nameInBlock_) {
      nameInBlock_ = false;
      return st_.memberName(previous, blockName_);
    }
    TextArena& text = st_.doc.text;
    const uint32_t id = st_.memberName(previous, std::string_view(text.data() + tokenStart_, text.size() - tokenStart_));
    text.truncate(tokenStart_);
    return id;
  }
  // Most members are a quoted name and a plain value (a string without escapes or a bare word)
  // that the block holds whole: those are taken here a run at a time, as the builder would take
  // them. Called where a member name (an element) is next; leave the tokens where one is next
  // again, or at the list's closer.
  JNode* takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName);
  JNode* takeElements(JNodeList& elements, JNode* last);

  // The bytes of the current block taken so far.
  size_t blockTaken() const { return blockPos_; }

 private:
  static Token closerToken(int c);
  bool refill();
  int nextChar();
  Token quotedString(bool name);
  Token bareWord(int first);
  bool firstTokenEnds(int first, unsigned& lines);

  ParseState& st_;
  std::FILE* const input_;
  InputFile* const file_;
  size_t tokenStart_ = 0;  // where the last value token's text begins in the text arena
  bool nameInBlock_ = false;  // the last token is a member name still in the block
  std::string_view blockName_;
  bool hasPushback_ = false;
  int pushback_ = 0;
  const unsigned char* block_ = buffer_;
  size_t blockCount_ = 0;
  size_t blockPos_ = 0;
  // Per name id (0: an object's start), the name that followed it last in a run, with its text:
  // what the runs try first.
  struct NextName {
    textscan::ExpectedName name;  // its text interned, where it never moves
    uint32_t id = 0;  // 0 while none
  };
  std::vector<NextName> nextNames_;
  // Before the runs' members, and apart from those before elements (mostly before objects),
  // which are indented otherwise.
  textscan::RepeatedWhitespace breaks_;
  textscan::RepeatedWhitespace elementBreaks_;
  unsigned char buffer_[1000];
};

}  // namespace zorv
