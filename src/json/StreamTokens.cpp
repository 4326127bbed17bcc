#include "json/StreamTokens.hpp"

#include "json/InputFile.hpp"
#include "json/TextScans.hpp"
#include "json/TreeBuilder.hpp"
#include "json/TreeMemory.hpp"

namespace zorv {

using textscan::copyStringRun;
using textscan::findStringStop;
using textscan::kStops;
using textscan::skipWhitespace;

void StreamTokens::skipByteOrderMark() {
  if (refill()) blockPos_ = textscan::byteOrderMark(block_, blockCount_);
}

bool StreamTokens::refill() {
  if (st_.faultAhead && file_) {
    const JDocument& d = st_.doc;
    st_.faultAhead->progress(file_->taken(blockCount_), d.nodes.size(), d.lists.size(), d.text.size());
  }
  blockPos_ = 0;
  blockCount_ = file_ ? file_->next(block_) : input_ ? std::fread(buffer_, 1, sizeof buffer_, input_) : 0;
  if (blockCount_ != 0) return true;
  st_.setStatus(ParseStatus::EndOfInput);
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
      st_.setStatus(ParseStatus::LineFeedInString);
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

bool StreamTokens::takeOpeningBrace() {
  // The whitespace before it, as token() skips it.
  int first = -1;
  while (first < 0) {
    unsigned lines = 0;
    blockPos_ = skipWhitespace(block_, blockPos_, blockCount_, lines);
    if (lines) st_.countLines(lines);
    const size_t left = blockCount_ - blockPos_;
    if (left > 1 || (left == 1 && block_[blockPos_] != '\r')) {
      first = block_[blockPos_++];
    } else {
      blockPos_ = blockCount_;
      if (!refill()) return false;
      if (left == 1) {
        // The next block tells whether the carriage return in the last byte starts the token.
        if (block_[0] != '\n') {
          first = '\r';
        } else {
          blockPos_ = 1;
          st_.countLines(1);
        }
      }
    }
  }
  if (first == '{') return true;
  unsigned lines = 0;
  if (firstTokenEnds(first, lines)) st_.countLines(lines);
  return false;
}

// Whether the token that first starts (already taken) ends, or the input does, within
// kFirstTokenScan bytes, where token() would end it; lines gets the line feeds it takes in.
// Nothing is kept of its text, and its lines count only once it ends.
bool StreamTokens::firstTokenEnds(int first, unsigned& lines) {
  size_t budget = kFirstTokenScan;
  // The next byte; -1 at the end of the input, -2 once the budget is spent.
  const auto next = [&]() -> int {
    if (budget == 0) return -2;
    --budget;
    if (blockPos_ == blockCount_ && !refill()) return -1;
    return block_[blockPos_++];
  };
  if (first == '[' || first == ']' || first == '}' || first == ':' || first == ',') return true;
  if (first == '"') {
    for (;;) {
      int c = next();
      if (c == '"') return true;
      if (c == '\n') {
        ++lines;
        return true;
      }
      if (c == '\\') {
        c = next();
        if (c == '\n') ++lines;
      }
      if (c < 0) return c == -1;
    }
  }
  int c = first;
  for (;;) {
    if (c == '\\') {
      c = next();
      if (c < 0) return c == -1;
      if (c == '\n') ++lines;
    }
    do {
      c = next();
    } while (c >= 0 && !kStops.inWord[c]);
    while (c == '\r') c = next();  // a carriage return ends the word only before a line feed
    if (c < 0) return c == -1;
    if (c == '\n') {
      ++lines;
      return true;
    }
    if (c == ' ' || c == '\t' || c == ']' || c == '}' || c == ':' || c == ',') return true;
    // A backslash, or a byte after carriage returns: the word goes on.
  }
}

// The runs of plain members and elements. Each one is scanned ahead in the block with no effect
// on the tokens, and taken only when whole; anything else (the block's end, an escape, a
// carriage return, a nested value, every syntax error) is left where it starts, for the tokens
// to take as usual. The line feeds on the way are counted when a member is taken, as the tokens
// would have counted them by then. Positions stay in locals: a position the compiler must keep
// in memory costs a store and a load at every step.

namespace {

// A plain value (a string without escapes or a bare word) from pos on, copied to out, which has
// room for the rest of the block; its length, or SIZE_MAX for any other value. pos goes to the
// byte after it (after a bare word's blank terminator, at any other); lines counts a bare word's
// terminating line feed.
inline size_t plainValue(const unsigned char* block, size_t& pos, size_t count, char* out, unsigned& lines) {
  const unsigned char first = block[pos];
  if (first == '"') {
    const size_t length = copyStringRun(block, pos + 1, count, out);
    const size_t end = pos + 1 + length;
    if (end == count || block[end] != '"') return SIZE_MAX;
    pos = end + 1;
    return length;
  }
  if (first == '[' || first == '{' || kStops.inWord[first]) return SIZE_MAX;
  size_t stop = pos;
  do {
    out[stop - pos] = static_cast<char>(block[stop]);
    ++stop;
  } while (stop < count && !kStops.inWord[block[stop]]);
  if (stop == count || block[stop] == '\\' || block[stop] == '\r') return SIZE_MAX;
  const size_t length = stop - pos;
  const unsigned char terminator = block[stop];
  if (terminator == '\n') ++lines;
  pos = terminator == '\n' || terminator == ' ' || terminator == '\t' ? stop + 1 : stop;
  return length;
}

// What follows a plain value at pos: ',' or the list's closer, with pos on it, else 0. lines
// counts the line feeds on the way.
inline char runSeparator(const unsigned char* block, size_t& pos, size_t count, char closer, unsigned& lines) {
  if (pos < count && block[pos] != ',' && block[pos] != closer) pos = skipWhitespace(block, pos, count, lines);
  if (pos == count) return 0;
  const char c = static_cast<char>(block[pos]);
  return c == ',' || c == closer ? c : 0;
}

}  // namespace

JNode* StreamTokens::takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
  if (hasPushback_) return last;
  JDocument& d = st_.doc;
  const unsigned char* const block = block_;
  const size_t count = blockCount_;
  size_t at = blockPos_;
  // The values are copied straight to the arena's end: room for the rest of the block, once.
  char* const texts = d.text.room(count - at) - d.text.size();
  textscan::RepeatedWhitespace breaks = breaks_;
  uint32_t previous = previousName;  // in a register, not behind the reference
  NextName* nextNames = nextNames_.data();
  size_t nextCount = nextNames_.size();
  for (;;) {
    unsigned lines = 0;
    at = breaks.skip(block, at, count, lines);
    if (at + 1 >= count || block[at] != '"') break;
    const size_t nameStart = at + 1;
    // Mostly the name that followed the previous one last time stands here: its length tells
    // where it ends, and what follows need not wait for a scan.
    if (previous >= nextCount) {
      nextNames_.resize(d.names.size());
      nextNames = nextNames_.data();
      nextCount = nextNames_.size();
    }
    const NextName& next = nextNames[previous];
    uint32_t nameId = next.id;
    size_t nameEnd = nameStart + next.name.text.size();
    if (nameId == 0 || !next.name.standsAt(block, nameStart, count)) {
      nameId = 0;
      nameEnd = findStringStop(block, nameStart, count);
      if (nameEnd == count || block[nameEnd] != '"') break;
    }
    at = nameEnd + 1;
    if (at + 3 < count && block[at] == ':' && block[at + 1] == ' ' && !kStops.blank[block[at + 2]]) {
      // Mostly a colon and one blank.
      at += 2;
    } else {
      if (at < count && block[at] != ':') at = skipWhitespace(block, at, count, lines);
      if (at == count || block[at] != ':') break;
      at = skipWhitespace(block, at + 1, count, lines);
      if (at + 1 >= count) break;
    }
    const size_t start = d.text.size();
    const size_t length = plainValue(block, at, count, texts + start, lines);
    if (length == SIZE_MAX) break;
    unsigned linesAfter = 0;
    const char separator = runSeparator(block, at, count, '}', linesAfter);
    if (!separator) break;
    if (nameId == 0) {
      const std::string_view name(reinterpret_cast<const char*>(block) + nameStart, nameEnd - nameStart);
      nameId = st_.memberName(previous, name);
      // The name holds no byte that ends a string's ordinary characters: it stands in the block
      // as it is interned.
      if (nameId != 0) nextNames[previous] = NextName{textscan::ExpectedName(d.names.text(nameId)), nameId};
    }
    previous = nameId;
    treebuild::noteMemberName(d, members, list, nameId);
    if (lines) st_.countLines(lines);
    d.text.commit(length);
    last = treebuild::appendText(d, members, last, nameId, start, length, st_.line);
    if (!last) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
    if (linesAfter) st_.countLines(linesAfter);
    if (separator != ',') {
      blockPos_ = at;
      break;
    }
    blockPos_ = ++at;
  }
  breaks_ = breaks;
  previousName = previous;
  return last;
}

JNode* StreamTokens::takeElements(JNodeList& elements, JNode* last) {
  if (hasPushback_) return last;
  JDocument& d = st_.doc;
  const unsigned char* const block = block_;
  const size_t count = blockCount_;
  size_t at = blockPos_;
  char* const texts = d.text.room(count - at) - d.text.size();
  textscan::RepeatedWhitespace breaks = elementBreaks_;
  for (;;) {
    unsigned lines = 0;
    at = breaks.skip(block, at, count, lines);
    if (at + 1 >= count) break;
    const size_t start = d.text.size();
    const size_t length = plainValue(block, at, count, texts + start, lines);
    if (length == SIZE_MAX) break;
    unsigned linesAfter = 0;
    const char separator = runSeparator(block, at, count, ']', linesAfter);
    if (!separator) break;
    if (lines) st_.countLines(lines);
    d.text.commit(length);
    last = treebuild::appendText(d, elements, last, 0, start, length, st_.line);
    if (!last) st_.syntaxFatal(ParseStatus::UnexpectedToken, "Input too large");
    if (linesAfter) st_.countLines(linesAfter);
    if (separator != ',') {
      blockPos_ = at;
      break;
    }
    blockPos_ = ++at;
  }
  elementBreaks_ = breaks;
  return last;
}
}  // namespace zorv
