#include "json/StreamTokens.hpp"

#include <cstring>

#include "json/InputFile.hpp"
#include "json/TextScans.hpp"

namespace zorv {

using textscan::copyStringRun;
using textscan::findStringStop;
using textscan::kStops;
using textscan::skipWhitespace;

// A UTF-8 byte-order mark that some editors put first is no part of the design.
void StreamTokens::skipByteOrderMark() {
  if (refill() && blockCount_ >= 3 && std::memcmp(block_, "\xEF\xBB\xBF", 3) == 0) blockPos_ = 3;
}

bool StreamTokens::refill() {
  blockPos_ = 0;
  blockCount_ = file_ ? file_->next(block_) : input_ ? std::fread(buffer_, 1, sizeof buffer_, input_) : 0;
  if (blockCount_ != 0) return true;
  st_.setStatus(JReader::EndOfInput);
  return false;
}

int StreamTokens::nextChar() {
  if (hasPushback_) {
    hasPushback_ = false;
    return pushback_;
  }
  if (blockPos_ == blockCount_ && !refill()) return -1;
  int c = block_[blockPos_++];
  if (c == '\n') st_.countLines(1);
  return c;
}

// The token of a bare word's terminator, the only character ever given back.
Token StreamTokens::closerToken(int c) {
  switch (c) {
    case ':': return TColon;
    case ',': return TComma;
    case '}': return TCloseBrace;
    default: return TCloseBracket;
  }
}

Token StreamTokens::token(bool name) {
  if (hasPushback_) {
    hasPushback_ = false;
    return closerToken(pushback_);
  }
  const unsigned char* block = block_;
  size_t pos = blockPos_;
  size_t count = blockCount_;
  unsigned lines = 0;
  // Whitespace; the line feeds on the way are counted when it ends.
  for (;;) {
    pos = skipWhitespace(block, pos, count, lines);
    if (pos + 1 < count || (pos + 1 == count && block[pos] != '\r')) break;
    if (lines) st_.countLines(lines);
    lines = 0;
    // The block is used up, or ends in a carriage return that the next block tells about.
    const bool lastReturn = pos < count;
    blockPos_ = count;
    if (!refill()) return TNone;  // a carriage return there starts a bare word that is lost
    block = block_;
    pos = 0;
    count = blockCount_;
    if (lastReturn) {
      if (block[0] != '\n') return bareWord('\r');
      pos = 1;
      lines = 1;
    }
  }
  if (lines) st_.countLines(lines);
  const unsigned char c = block[pos];
  blockPos_ = pos + 1;
  if (c == '"') return quotedString(name);
  switch (c) {
    case '[': return TOpenBracket;
    case ']': return TCloseBracket;
    case '{': return TOpenBrace;
    case '}': return TCloseBrace;
    case ':': return TColon;
    case ',': return TComma;
    default: return bareWord(c);
  }
}

// The token's text goes straight to the end of the text arena: a value stays there, a member
// name is taken back once interned. A member name that lies whole in the block is looked up
// where it stands instead (nameInBlock_).
Token StreamTokens::quotedString(bool name) {
  if (name) {
    const size_t pos = blockPos_;
    const size_t stop = findStringStop(block_, pos, blockCount_);
    if (stop < blockCount_ && block_[stop] == '"') {
      blockName_ = std::string_view(reinterpret_cast<const char*>(block_) + pos, stop - pos);
      nameInBlock_ = true;
      blockPos_ = stop + 1;
      return TValue;
    }
  }
  TextArena& text = st_.doc.text;
  tokenStart_ = text.size();
  for (;;) {
    // Ordinary characters are copied a run at a time.
    size_t pos = blockPos_;
    const size_t count = blockCount_;
    char* const begin = text.room(count - pos);
    const size_t run = copyStringRun(block_, pos, count, begin);
    text.commit(run);
    pos += run;
    if (pos == count) {
      blockPos_ = pos;
      if (!refill()) return TNone;
      continue;
    }
    const unsigned char c = block_[pos];
    blockPos_ = pos + 1;
    if (c == '"') return TValue;
    if (c == '\n') {
      st_.countLines(1);
      st_.setStatus(JReader::LineFeedInString);
      return TNone;
    }
    // A backslash: the next character is taken as it is, whatever it is.
    const int escaped = nextChar();
    if (st_.status) return TNone;
    *text.room(1) = static_cast<char>(escaped);
    text.commit(1);
  }
}

Token StreamTokens::bareWord(int c) {
  TextArena& text = st_.doc.text;
  tokenStart_ = text.size();
  for (;;) {
    if (c == '\\') {
      c = nextChar();
      if (st_.status) return TNone;
    }
    const unsigned char* const block = block_;
    const size_t count = blockCount_;
    const size_t pos = blockPos_;
    char* const out = text.room(count - pos + 1);
    out[0] = static_cast<char>(c);
    size_t stop = pos;
    while (stop < count && !kStops.inWord[block[stop]]) {
      out[1 + stop - pos] = static_cast<char>(block[stop]);
      ++stop;
    }
    text.commit(stop - pos + 1);
    if (stop < count) {
      // The terminator, mostly right here in the block.
      c = block[stop];
      blockPos_ = stop + 1;
      if (c == '\n') st_.countLines(1);
    } else {
      blockPos_ = stop;
      c = nextChar();
      if (st_.status) return TNone;  // a bare word that runs into the end of input is lost
    }
    // A carriage return ends the word only before a line feed; else it belongs to the word.
    while (c == '\r') {
      c = nextChar();
      if (st_.status) return TNone;
      if (c == '\n') return TValue;
      *text.room(1) = '\r';
      text.commit(1);
    }
    if (c == ']' || c == '}' || c == ':' || c == ',') {
      hasPushback_ = true;
      pushback_ = c;
      return TValue;
    }
    if (c == '\n' || c == ' ' || c == '\t') return TValue;
  }
}

}  // namespace zorv
