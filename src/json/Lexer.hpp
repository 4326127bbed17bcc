#pragma once
// The one lexer: a range of the input's bytes, which starts between two tokens, into tokens.
// Every way the input is read runs it: the reader on its own thread over blocks of the input
// (StreamTokens), and worker threads over pieces cut after line feeds (PieceLexers). The tree
// builder takes the tokens in input order (LexedTokens).
//
// The tokenizing rules: whitespace is blanks, tabs, line feeds, and a carriage return right
// before a line feed. A quoted string ends at its closing quote; a line feed in it stops the
// parse. A bare word runs to a blank, a tab, a line feed, a colon, a comma or a closer; a
// carriage return ends it only before a line feed. A backslash and the character after it are
// taken as one, wherever they stand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "json/LexToken.hpp"
#include "json/TextScans.hpp"

namespace zorv {

// Per name id (0: an object's start), the name that followed it last, with its text: what the
// stream's lexer tries first.
struct FollowingName {
  textscan::ExpectedName name;  // its text where it never moves
  uint32_t id = 0;              // 0 while none
};

// A member or element of a run: its name (an element: 0), its text in the arena, and the line
// feeds since the end of the run's value before it (or its start) up to its end.
struct RunValue {
  uint32_t name = 0;
  uint32_t text = 0;
  uint32_t length = 0;
  unsigned lines = 0;
};

// A run under way: the lexer's positions while it lasts.
struct LexRun {
  const unsigned char* in = nullptr;
  size_t end = 0;
  char* texts = nullptr;
  size_t base = 0;
  size_t pos = 0;
  size_t used = 0;
  unsigned lines = 0;
  unsigned trailing = 0;  // between the last value and its comma
  uint32_t last = 0;      // the last member's name
  bool open = true;       // false after the list's end
  FollowingName* after = nullptr;  // by name, each name given so far
  textscan::RepeatedWhitespace breaks;
};

// The tokenizer: a range of bytes that starts between two tokens, a token at a time. Value
// texts go to a text area as they are scanned; the tokens give them as offsets from the area's
// base. Line feeds count from the range's start, each token with those up to its end.
class Lexer {
 public:
  // bytes[0, count); last: the input ends with them. texts has room for count bytes and
  // sixteen more.
  void start(const unsigned char* bytes, size_t count, bool last, char* texts, size_t textBase) {
    in_ = bytes;
    end_ = count;
    last_ = last;
    texts_ = texts;
    base_ = textBase;
    pos_ = used_ = tokenEnd_ = 0;
    lines_ = 0;
  }

  // The next token. False when it runs past the bytes (the input goes on after them): nothing
  // of it is taken and pos() is where it starts. At the input's end the tokenizer stops (a
  // kLexEnd token), as it does on a line feed in a string.
  template <typename Names>
  bool next(LexToken& token, Names& names);
  // The runs. Where a member name is next: the run of members that are a quoted name without
  // escapes, its colon and a plain value (a string without escapes, a bare word without escapes
  // or carriage returns) that a comma or the object's end follows. Where an element is next:
  // the run of plain values that a comma or the array's end follows. Each is taken as next()
  // would take it, one at a time into value, until the list's end or anything else, of which
  // nothing is taken. The caller keeps the run in a local, so that its positions stay in
  // registers, and ends it with endRun().
  LexRun run(bool members, uint32_t previous, FollowingName* following) const {
    LexRun r;
    r.in = in_;
    r.end = end_;
    r.texts = texts_;
    r.base = base_;
    r.pos = pos_;
    r.used = used_;
    r.lines = lines_;
    r.last = previous;
    r.after = following;
    r.breaks = members ? memberBreaks_ : elementBreaks_;
    return r;
  }
  template <typename Names>
  bool nextMember(LexRun& run, Names& names, RunValue& value);
  bool nextElement(LexRun& run, RunValue& value);
  // Whether the run took any.
  bool endRun(const LexRun& run, bool members) {
    (members ? memberBreaks_ : elementBreaks_) = run.breaks;
    if (run.pos == pos_) return false;
    pos_ = tokenEnd_ = run.pos;
    lines_ = run.lines;
    used_ = run.used;
    return true;
  }

  // The next token when it is a byte by itself ({ } [ ] : ,), as next() would give it: most
  // tokens that are no member or element of a run are one.
  bool punctuation(LexKind& kind) {
    unsigned lines = lines_;
    const size_t at = textscan::skipWhitespace(in_, pos_, end_, lines);
    if (at == end_) return false;
    kind = punctuationKind(in_[at]);
    if (kind == kLexEnd) return false;
    lines_ = lines;
    pos_ = tokenEnd_ = at + 1;
    return true;
  }

  size_t pos() const { return pos_; }
  size_t count() const { return end_; }
  bool last() const { return last_; }
  // Where the last token ended, before a closer merged into it.
  size_t tokenEnd() const { return tokenEnd_; }
  unsigned lines() const { return lines_; }
  size_t textsUsed() const { return used_; }
  // Texts that went into the area by other means, after the lexer's; the area moved.
  void textsAdded(size_t n) { used_ += n; }
  void textsMoved(char* texts) { texts_ = texts; }

 private:
  static LexKind closerKind(unsigned char c) { return kPunctuation.closer[c]; }
  static LexKind punctuationKind(unsigned char c) { return kPunctuation.any[c]; }
  bool stop(LexToken& token, uint8_t status, size_t at);
  static bool took(LexRun& run, RunValue& value, size_t length, unsigned seen, unsigned trailing, size_t at,
                   char separator);


  const unsigned char* in_ = nullptr;
  size_t end_ = 0;
  bool last_ = false;
  char* texts_ = nullptr;
  size_t base_ = 0;
  size_t pos_ = 0;
  size_t used_ = 0;  // texts never outgrow the bytes they come from
  size_t tokenEnd_ = 0;
  unsigned lines_ = 0;
  // The line breaks before the members of a run repeat from line to line, and apart from them
  // those before the elements of a run (mostly before objects, indented otherwise).
  textscan::RepeatedWhitespace memberBreaks_;
  textscan::RepeatedWhitespace elementBreaks_;
};

inline bool Lexer::stop(LexToken& token, uint8_t status, size_t at) {
  token = LexToken{};
  token.length = status;
  token.lineFeeds = lines_;
  pos_ = tokenEnd_ = at;
  return true;
}

// Inlined where it runs in a loop (lexTokens): the lexer's state then stays in registers.
template <typename Names>
[[gnu::always_inline]] inline bool Lexer::next(LexToken& token, Names& names) {
  using textscan::copyStringRun;
  using textscan::kStops;
  const unsigned char* const in = in_;
  const size_t end = end_;
  unsigned lines = lines_;
  size_t pos = textscan::skipWhitespace(in, pos_, end, lines);
  // A token that runs past the bytes: at the input's end the tokenizer stops on it; else it
  // is left whole for the bytes after it.
  const auto runsPast = [&](size_t start) {
    if (last_) {
      lines_ = lines;
      return stop(token, kLexEndOfInput, end);
    }
    pos_ = start;
    return false;
  };
  if (pos == end) {
    lines_ = lines;
    pos_ = pos;
    return last_ ? stop(token, kLexEndOfInput, end) : false;
  }
  // The whitespace before it is taken whatever follows; a token that runs past starts after it.
  lines_ = lines;
  const size_t start = pos;
  const unsigned char c = in[pos++];
  token = LexToken{};
  const LexKind punctuation = punctuationKind(c);
  if (punctuation != kLexEnd) {
    token.kind = punctuation;
    token.lineFeeds = lines;
    pos_ = tokenEnd_ = pos;
    return true;
  }
  token.kind = kLexValue;
  size_t used = used_;
  if (c == '"') {
    // Sibling names repeat in the same order from object to object: mostly the name that
    // followed the last one last time stands here, and the compare of it needs no scan.
    size_t at;
    bool known = false;
    if (const textscan::ExpectedName* expected = names.expected(); expected && expected->standsAt(in, pos, end)) {
      at = pos + expected->text.size();
      known = true;
    } else {
      // The ordinary characters are copied as they are scanned, to where a value's text goes
      // (a member name's copy is left there unused); the copy never passes the bytes' end.
      at = pos + copyStringRun(in, pos, end, texts_ + used);
    }
    if (at < end && in[at] == '"') {
      // Without escapes; followed by a colon it is a member name, read where it stands. At the
      // bytes' end it is a value, which the builder takes as a name where one stands: no byte
      // past the string is read for it.
      size_t next = at + 1;
      while (next < end && (in[next] == ' ' || in[next] == '\t')) ++next;
      token.length = static_cast<uint32_t>(at - pos);
      if (next < end && in[next] == ':') {
        token.isName = true;
        token.text = known ? names.takeExpected()
                           : names.number(std::string_view(reinterpret_cast<const char*>(in) + pos, at - pos));
      } else {
        if (known) std::memcpy(texts_ + used, in + pos, at - pos);
        token.text = static_cast<uint32_t>(base_ + used);
        used += at - pos;
      }
      pos = at + 1;
    } else {
      token.text = static_cast<uint32_t>(base_ + used);
      at = pos;
      for (;;) {
        const size_t run = copyStringRun(in, at, end, texts_ + used);
        used += run;
        at += run;
        if (at == end) return runsPast(start);
        const unsigned char stopped = in[at++];
        if (stopped == '"') break;
        if (stopped == '\n') {
          lines_ = lines + 1;
          return stop(token, kLexLineFeedInString, at);
        }
        // A backslash: the next character is taken as it is, whatever it is.
        if (at == end) return runsPast(start);
        if (in[at] == '\n') ++lines;
        texts_[used++] = static_cast<char>(in[at++]);
      }
      token.length = static_cast<uint32_t>(base_ + used - token.text);
      pos = at;
    }
    token.lineFeeds = lines;
    tokenEnd_ = pos;
    if (pos < end && closerKind(in[pos]) != kLexEnd) {
      token.closer = closerKind(in[pos]);
      token.closerBytes = 1;
      ++pos;
    }
    pos_ = pos;
    used_ = used;
    lines_ = lines;
    return true;
  }
  // A bare word, up to a blank, a line feed, a colon, a comma or a closer (which it reads).
  token.text = static_cast<uint32_t>(base_ + used);
  int ch = c;
  for (;;) {
    if (ch == '\\') {
      if (pos == end) return runsPast(start);
      ch = in[pos++];
      if (ch == '\n') ++lines;
    }
    texts_[used++] = static_cast<char>(ch);
    while (pos < end && !kStops.inWord[in[pos]]) texts_[used++] = static_cast<char>(in[pos++]);
    // A bare word that runs into the end of input is lost.
    if (pos == end) return runsPast(start);
    ch = in[pos++];
    // A carriage return ends the word only before a line feed; else it belongs to the word.
    while (ch == '\r') {
      if (pos == end) return runsPast(start);
      ch = in[pos++];
      if (ch != '\n') texts_[used++] = '\r';
    }
    token.closer = closerKind(static_cast<unsigned char>(ch));
    if (token.closer != kLexEnd) break;
    if (ch == '\n') {
      ++lines;
      break;
    }
    if (ch == ' ' || ch == '\t') break;
  }
  token.length = static_cast<uint32_t>(base_ + used - token.text);
  token.lineFeeds = lines;
  pos_ = tokenEnd_ = pos;
  used_ = used;
  lines_ = lines;
  return true;
}

namespace lexrun {

// A plain value from pos on, copied to out, which has room for the rest of the bytes; its
// length, or SIZE_MAX for any other value. pos goes past it (and past a bare word's blank
// terminator); lines counts a bare word's terminating line feed.
[[gnu::always_inline]] inline size_t plainValue(const unsigned char* in, size_t& pos, size_t end, char* out,
                                                unsigned& lines) {
  using textscan::kStops;
  const unsigned char first = in[pos];
  if (first == '"') {
    const size_t length = textscan::copyStringRun(in, pos + 1, end, out);
    const size_t stop = pos + 1 + length;
    if (stop == end || in[stop] != '"') return SIZE_MAX;
    pos = stop + 1;
    return length;
  }
  if (first == '[' || first == '{' || kStops.inWord[first]) return SIZE_MAX;
  size_t stop = pos;
  do {
    out[stop - pos] = static_cast<char>(in[stop]);
    ++stop;
  } while (stop < end && !kStops.inWord[in[stop]]);
  if (stop == end || in[stop] == '\\' || in[stop] == '\r') return SIZE_MAX;
  const size_t length = stop - pos;
  const unsigned char terminator = in[stop];
  if (terminator == '\n') ++lines;
  pos = terminator == '\n' || terminator == ' ' || terminator == '\t' ? stop + 1 : stop;
  return length;
}

// What follows a plain value at pos: ',' or the list's closer, with pos on it, else 0; lines
// counts the line feeds on the way.
[[gnu::always_inline]] inline char separator(const unsigned char* in, size_t& pos, size_t end, char closer,
                                             unsigned& lines) {
  if (pos < end && in[pos] != ',' && in[pos] != closer) pos = textscan::skipWhitespace(in, pos, end, lines);
  if (pos == end) return 0;
  const char c = static_cast<char>(in[pos]);
  return c == ',' || c == closer ? c : 0;
}

}  // namespace lexrun

// A run's value of length bytes, its separator at at, with the line feeds before its end (seen)
// and after it (trailing).
[[gnu::always_inline]] inline bool Lexer::took(LexRun& run, RunValue& value, size_t length, unsigned seen,
                                               unsigned trailing, size_t at, char separator) {
  value.text = static_cast<uint32_t>(run.base + run.used);
  value.length = static_cast<uint32_t>(length);
  value.lines = run.trailing + seen;
  run.trailing = trailing;
  run.lines += seen + trailing;
  run.used += length;
  // The list's end is the builder's next token.
  run.open = separator == ',';
  run.pos = run.open ? at + 1 : at;
  return true;
}

// A run's member or element is scanned ahead with no effect on the run, and taken once whole
// (a position kept in memory would cost a store and a load at every step).
template <typename Names>
[[gnu::always_inline]] inline bool Lexer::nextMember(LexRun& run, Names& names, RunValue& value) {
  using textscan::kStops;
  const unsigned char* const in = run.in;
  const size_t end = run.end;
  if (!run.open) return false;
  unsigned seen = 0;
  size_t at = run.breaks.skip(in, run.pos, end, seen);
  if (at + 1 >= end || in[at] != '"') return false;
  const size_t nameStart = at + 1;
  // Mostly the name that followed the last one last time stands here: its length tells where it
  // ends, and what follows need not wait for a scan.
  FollowingName& next = run.after[run.last];
  uint32_t nameId = next.id;
  size_t nameEnd = nameStart + next.name.text.size();
  if (nameId == 0 || !next.name.standsAt(in, nameStart, end)) {
    nameId = 0;
    nameEnd = textscan::findStringStop(in, nameStart, end);
    if (nameEnd == end || in[nameEnd] != '"') return false;
  }
  at = nameEnd + 1;
  if (at + 3 < end && in[at] == ':' && in[at + 1] == ' ' && !kStops.blank[in[at + 2]]) {
    at += 2;  // mostly a colon and one blank
  } else {
    if (at < end && in[at] != ':') at = textscan::skipWhitespace(in, at, end, seen);
    if (at == end || in[at] != ':') return false;
    at = textscan::skipWhitespace(in, at + 1, end, seen);
    if (at + 1 >= end) return false;
  }
  const size_t length = lexrun::plainValue(in, at, end, run.texts + run.used, seen);
  if (length == SIZE_MAX) return false;
  unsigned trailing = 0;
  const char separator = lexrun::separator(in, at, end, '}', trailing);
  if (!separator) return false;
  if (nameId == 0) {
    const FollowingName named =
        names.intern(std::string_view(reinterpret_cast<const char*>(in) + nameStart, nameEnd - nameStart));
    run.after = names.following();  // it may have grown
    run.after[run.last] = named;
    nameId = named.id;
  }
  value.name = run.last = nameId;
  return took(run, value, length, seen, trailing, at, separator);
}

[[gnu::always_inline]] inline bool Lexer::nextElement(LexRun& run, RunValue& value) {
  const unsigned char* const in = run.in;
  const size_t end = run.end;
  if (!run.open) return false;
  unsigned seen = 0;
  size_t at = run.breaks.skip(in, run.pos, end, seen);
  if (at + 1 >= end) return false;
  const size_t length = lexrun::plainValue(in, at, end, run.texts + run.used, seen);
  if (length == SIZE_MAX) return false;
  unsigned trailing = 0;
  const char separator = lexrun::separator(in, at, end, ']', trailing);
  if (!separator) return false;
  return took(run, value, length, seen, trailing, at, separator);
}

}  // namespace zorv
