#include "json/StreamTokens.hpp"

#include <cstring>

#include "json/InputFile.hpp"
#include "json/TextScans.hpp"
#include "json/TreeBuilder.hpp"

namespace zorv {

using textscan::copyStringRun;
using textscan::findStringStop;
using textscan::kStops;
using textscan::sameText;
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

// The runs of plain members and elements. Each one is scanned ahead in the block with no effect
// on the tokens, and taken only when whole; anything else (the block's end, an escape, a
// carriage return, a nested value, every syntax error) is left where it starts, for the tokens
// to take as usual.

// Takes the whitespace before the next token as token() would; false when the block does not
// hold that token's first two bytes. pos: the token's first byte.
bool StreamTokens::runStart(size_t& pos) {
  unsigned lines = 0;
  pos = skipWhitespace(block_, blockPos_, blockCount_, lines);
  if (pos + 1 >= blockCount_) return false;
  blockPos_ = pos;
  if (lines) st_.countLines(lines);
  return true;
}

// A plain value from pos on: its text goes to the end of the arena from start on, and pos to the
// byte after it (after a bare word's blank terminator, at any other); lines counts a bare word's
// terminating line feed. False, with the arena as it was, for any other value.
inline bool StreamTokens::plainValue(size_t& pos, size_t& start, unsigned& lines) {
  const unsigned char* const block = block_;
  const size_t count = blockCount_;
  TextArena& text = st_.doc.text;
  start = text.size();
  const unsigned char first = block[pos];
  if (first == '"') {
    const size_t run = copyStringRun(block, pos + 1, count, text.room(count - pos - 1));
    const size_t end = pos + 1 + run;
    if (end == count || block[end] != '"') return false;
    text.commit(run);
    pos = end + 1;
    return true;
  }
  if (first == '[' || first == '{' || kStops.inWord[first]) return false;
  char* const out = text.room(count - pos);
  size_t stop = pos;
  do {
    out[stop - pos] = static_cast<char>(block[stop]);
    ++stop;
  } while (stop < count && !kStops.inWord[block[stop]]);
  if (stop == count || block[stop] == '\\' || block[stop] == '\r') return false;
  text.commit(stop - pos);
  const unsigned char terminator = block[stop];
  if (terminator == '\n') ++lines;
  pos = terminator == '\n' || terminator == ' ' || terminator == '\t' ? stop + 1 : stop;
  return true;
}

// What follows a plain value at pos: ',' with pos after it, the list's closer with pos on it
// (the builder takes it), else 0. lines counts the line feeds on the way.
char StreamTokens::runSeparator(size_t& pos, char closer, unsigned& lines) const {
  const size_t count = blockCount_;
  size_t at = pos;
  if (at < count && block_[at] != ',' && block_[at] != closer) at = skipWhitespace(block_, at, count, lines);
  if (at == count) return 0;
  if (block_[at] == ',') {
    pos = at + 1;
    return ',';
  }
  if (block_[at] != closer) return 0;
  pos = at;
  return closer;
}

// Whether the block holds the name id's text from at on, closed by a quote right after it, as
// a scan for the name's end would find it.
inline bool StreamTokens::isExpectedName(uint32_t id, size_t at) {
  const std::string_view expected = st_.doc.names.text(id);
  const size_t end = at + expected.size();
  if (end >= blockCount_ || block_[end] != '"') return false;
  if (!sameText(expected, std::string_view(reinterpret_cast<const char*>(block_) + at, expected.size()))) return false;
  if (id >= nameStops_.size()) nameStops_.resize(id + 1, 0);
  uint8_t& stops = nameStops_[id];
  if (stops == 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(expected.data());
    stops = findStringStop(bytes, 0, expected.size()) == expected.size() ? 2 : 1;
  }
  return stops == 2;
}

JNode* StreamTokens::takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
  if (hasPushback_) return last;
  JDocument& d = st_.doc;
  const unsigned char* const block = block_;
  const size_t count = blockCount_;
  size_t at;
  while (runStart(at) && block[at] == '"') {
    const size_t nameStart = at + 1;
    // Mostly the name that followed the previous one last time stands here: its length tells
    // where it ends, and what follows need not wait for a scan.
    uint32_t nameId = d.successor(previousName);
    size_t nameEnd;
    if (nameId != 0 && isExpectedName(nameId, nameStart)) {
      nameEnd = nameStart + d.names.text(nameId).size();
    } else {
      nameId = 0;
      nameEnd = findStringStop(block, nameStart, count);
      if (nameEnd == count || block[nameEnd] != '"') break;
    }
    unsigned lines = 0;
    at = nameEnd + 1;
    if (at < count && block[at] != ':') at = skipWhitespace(block, at, count, lines);
    if (at == count || block[at] != ':') break;
    // Mostly one blank after the colon.
    ++at;
    if (at + 1 < count && block[at] == ' ' && !kStops.blank[block[at + 1]]) {
      ++at;
    } else {
      at = skipWhitespace(block, at, count, lines);
    }
    size_t start;
    if (at + 1 >= count || !plainValue(at, start, lines)) break;
    unsigned linesAfter = 0;
    const char separator = runSeparator(at, '}', linesAfter);
    if (!separator) {
      d.text.truncate(start);
      break;
    }
    if (nameId == 0) {
      nameId = st_.memberName(previousName,
                              std::string_view(reinterpret_cast<const char*>(block) + nameStart, nameEnd - nameStart));
    }
    previousName = nameId;
    treebuild::noteMemberName(d, members, list, nameId);
    if (lines) st_.countLines(lines);
    last = treebuild::appendText(d, members, last, nameId, start, d.text.size() - start, st_.line);
    if (!last) st_.syntaxFatal(JReader::UnexpectedToken, "Input too large");
    if (linesAfter) st_.countLines(linesAfter);
    blockPos_ = at;
    if (separator != ',') break;
  }
  return last;
}

JNode* StreamTokens::takeElements(JNodeList& elements, JNode* last) {
  if (hasPushback_) return last;
  JDocument& d = st_.doc;
  size_t at;
  while (runStart(at)) {
    unsigned lines = 0;
    size_t start;
    if (!plainValue(at, start, lines)) break;
    unsigned linesAfter = 0;
    const char separator = runSeparator(at, ']', linesAfter);
    if (!separator) {
      d.text.truncate(start);
      break;
    }
    if (lines) st_.countLines(lines);
    last = treebuild::appendText(d, elements, last, 0, start, d.text.size() - start, st_.line);
    if (!last) st_.syntaxFatal(JReader::UnexpectedToken, "Input too large");
    if (linesAfter) st_.countLines(linesAfter);
    blockPos_ = at;
    if (separator != ',') break;
  }
  return last;
}

}  // namespace zorv
