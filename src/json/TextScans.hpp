#pragma once
// The tokenizer's scans over a block of input, shared by the reader's own tokenizer and the
// lexers that take a large input in pieces side by side.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "json/WordScan.hpp"

namespace zorv::textscan {

// Bytes that end a run of ordinary characters inside a quoted string and inside a bare word.
struct Stops {
  bool inString[256] = {};
  bool inWord[256] = {};
  bool blank[256] = {};  // what may be whitespace, a carriage return too
  constexpr Stops() : inString(), inWord(), blank() {
    for (char c : {'"', '\\', '\n'}) inString[static_cast<unsigned char>(c)] = true;
    for (char c : {']', '}', ':', ',', ' ', '\t', '\n', '\r', '\\'}) inWord[static_cast<unsigned char>(c)] = true;
    for (char c : {' ', '\t', '\n', '\r'}) blank[static_cast<unsigned char>(c)] = true;
  }
};
inline constexpr Stops kStops;

#ifdef ZORV_WORD_SCAN
using wordscan::bytesEqual;
using wordscan::firstMarked;
using wordscan::kOnes;
using wordscan::load8;
#endif
#ifdef ZORV_SSE2_SCAN
using wordscan::equalMask;
using wordscan::firstBit;
using wordscan::load16;
using wordscan::store16;

inline unsigned stringStops(__m128i v) { return equalMask(v, '"') | equalMask(v, '\\') | equalMask(v, '\n'); }
#endif

// The position of the first byte from pos on that is not a blank (pos itself when it is none).
inline size_t skipBlanks(const unsigned char* block, size_t pos, size_t count) {
#ifdef ZORV_WORD_SCAN
  for (; pos + 8 <= count; pos += 8) {
    const uint64_t other = load8(block + pos) ^ (kOnes * ' ');
    if (other) return pos + firstMarked(other);
  }
#endif
  while (pos < count && block[pos] == ' ') ++pos;
  return pos;
}

// The position of the first byte from pos on that ends the ordinary characters of a quoted
// string (count when there is none).
inline size_t findStringStop(const unsigned char* block, size_t pos, size_t count) {
#ifdef ZORV_SSE2_SCAN
  for (; pos + 16 <= count; pos += 16) {
    const unsigned stops = stringStops(load16(block + pos));
    if (stops) return pos + firstBit(stops);
  }
#endif
#ifdef ZORV_WORD_SCAN
  for (; pos + 8 <= count; pos += 8) {
    const uint64_t w = load8(block + pos);
    const uint64_t stops = bytesEqual(w, '"') | bytesEqual(w, '\\') | bytesEqual(w, '\n');
    if (stops) return pos + firstMarked(stops);
  }
#endif
  while (pos < count && !kStops.inString[block[pos]]) ++pos;
  return pos;
}

// Where a line feed at pos and the indentation after it (a run of tabs, or one of blanks) end,
// when the next byte is no whitespace; else pos. The run is compared eight bytes at a time: an
// indentation is mostly longer than a token.
inline size_t skipIndentation(const unsigned char* block, size_t pos, [[maybe_unused]] size_t count) {
  const unsigned char pad = block[pos + 1];
  if (!kStops.blank[pad]) return pos + 1;
#ifdef ZORV_WORD_SCAN
  if (pad == '\t' || pad == ' ') {
    const uint64_t pads = kOnes * pad;
    for (size_t at = pos + 1; at + 8 <= count; at += 8) {
      if (const uint64_t other = load8(block + at) ^ pads) {
        at += firstMarked(other);
        return kStops.blank[block[at]] ? pos : at;
      }
    }
  }
#endif
  return pos;
}

// The first byte from pos on that is not whitespace (count when there is none); adds the line
// feeds before it to lines. Whitespace is a blank, a tab, a line feed, and a carriage return
// right before a line feed; a carriage return in the last byte cannot be told yet, so the scan
// stops on it.
inline size_t skipWhitespace(const unsigned char* block, size_t pos, size_t count, unsigned& lines) {
  // Most whitespace is none, the blank after a colon, or a line break and its indentation: those
  // are taken before the general scan.
  if (pos + 1 < count) {
    const unsigned char c = block[pos];
    if (!kStops.blank[c]) return pos;
    if (c == ' ' && !kStops.blank[block[pos + 1]]) return pos + 1;
    if (c == '\n') {
      const size_t end = skipIndentation(block, pos, count);
      if (end != pos) {
        ++lines;
        return end;
      }
    }
  }
#ifdef ZORV_SSE2_SCAN
  for (; pos + 16 <= count; pos += 16) {
    const __m128i v = load16(block + pos);
    unsigned lineFeeds = equalMask(v, '\n');
    unsigned blank = equalMask(v, ' ') | equalMask(v, '\t') | lineFeeds;
    if (const unsigned returns = equalMask(v, '\r')) {
      const unsigned nextIsLineFeed = (lineFeeds >> 1) | (pos + 16 < count && block[pos + 16] == '\n' ? 0x8000u : 0u);
      blank |= returns & nextIsLineFeed;
    }
    const unsigned other = ~blank & 0xFFFFu;
    if (other) lineFeeds &= (other & (0u - other)) - 1;
    for (; lineFeeds; lineFeeds &= lineFeeds - 1) ++lines;
    if (other) return pos + firstBit(other);
  }
#endif
  while (pos < count) {
    const unsigned char ch = block[pos];
    if (ch == ' ') {
      // Indentation runs are long: many blanks at a time.
      pos = skipBlanks(block, pos + 1, count);
    } else if (ch == '\n') {
      ++pos;
      ++lines;
    } else if (ch == '\t') {
      ++pos;
    } else if (ch == '\r' && pos + 1 < count && block[pos + 1] == '\n') {
      pos += 2;
      ++lines;
    } else {
      break;
    }
  }
  return pos;
}

// The whitespace between two tokens, as the last one seen that held up to eight bytes: an indented
// document repeats its line break and indentation from line to line, so one masked compare of a
// word takes it.
struct RepeatedWhitespace {
  uint64_t bytes = 0;
  uint64_t mask = 0;  // 0 while nothing is learnt
  unsigned length = 0;
  unsigned lines = 0;

  // The first byte from pos on that is not whitespace, as skipWhitespace finds it.
  size_t skip(const unsigned char* block, size_t pos, size_t count, unsigned& lineFeeds) {
#ifdef ZORV_WORD_SCAN
    if (pos + 8 < count && ((load8(block + pos) ^ bytes) & mask) == 0 && !kStops.blank[block[pos + length]]) {
      lineFeeds += lines;
      return pos + length;
    }
    unsigned seen = 0;
    const size_t end = skipWhitespace(block, pos, count, seen);
    lineFeeds += seen;
    if (end - pos - 1 < 8 && pos + 8 < count) {
      length = static_cast<unsigned>(end - pos);
      bytes = load8(block + pos);
      mask = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * length)) - 1;
      lines = seen;
    }
    return end;
#else
    return skipWhitespace(block, pos, count, lineFeeds);
#endif
  }
};

// A name that a scan expects next, with its closing quote, compared a word at a time: the first
// eight bytes under a mask, the last eight, and what lies between (names are mostly short).
struct ExpectedName {
  std::string_view text;  // must outlive this; holds no byte that ends a string's ordinary characters
  uint64_t head = 0;
  uint64_t headMask = 0;
  uint64_t tail = 0;

  ExpectedName() = default;
  explicit ExpectedName(std::string_view name) : text(name) {
    char quoted[16] = {};
    const size_t n = std::min<size_t>(name.size(), 8);
    std::memcpy(quoted, name.data(), n);
    if (n < 8) quoted[n] = '"';
    std::memcpy(&head, quoted, 8);
    headMask = n + 1 >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * (n + 1))) - 1;
    if (name.size() >= 8) {
      std::memcpy(quoted, name.data() + name.size() - 7, 7);
      quoted[7] = '"';
      std::memcpy(&tail, quoted, 8);
    }
  }

  // Whether the block holds the name from at on and a quote right after it.
  bool standsAt(const unsigned char* block, size_t at, size_t count) const {
    const size_t n = text.size();
    const size_t end = at + n + 1;  // past the quote
    if (end > count) return false;
#ifdef ZORV_WORD_SCAN
    if (at + 8 <= count) {
      if ((load8(block + at) ^ head) & headMask) return false;
      if (n < 8) return true;
      if (load8(block + end - 8) != tail) return false;
      for (size_t i = 8; i + 7 < n; i += 8) {
        if (load8(block + at + i) != load8(text.data() + i)) return false;
      }
      return true;
    }
#endif
    return block[end - 1] == '"' && std::memcmp(text.data(), block + at, n) == 0;
  }
};

// Copies the ordinary characters of a quoted string from pos on to out (which has sixteen spare
// bytes past count - pos); returns how many there were.
inline size_t copyStringRun(const unsigned char* block, size_t pos, size_t count, char* out) {
  const size_t start = pos;
#ifdef ZORV_SSE2_SCAN
  for (; pos + 16 <= count; pos += 16, out += 16) {
    const __m128i v = load16(block + pos);
    store16(out, v);
    const unsigned stops = stringStops(v);
    if (stops) return pos + firstBit(stops) - start;
  }
#endif
#ifdef ZORV_WORD_SCAN
  for (; pos + 8 <= count; pos += 8, out += 8) {
    const uint64_t w = load8(block + pos);
    std::memcpy(out, &w, 8);
    const uint64_t stops = bytesEqual(w, '"') | bytesEqual(w, '\\') | bytesEqual(w, '\n');
    if (stops) return pos + firstMarked(stops) - start;
  }
#endif
  while (pos < count && !kStops.inString[block[pos]]) *out++ = static_cast<char>(block[pos++]);
  return pos - start;
}

// Equal texts; names are short, so word compares beat a call to memcmp.
inline bool sameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    uint64_t u, v;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      if (u != v) return false;
    }
    std::memcpy(&u, x + n - 8, 8);
    std::memcpy(&v, y + n - 8, 8);
    return u == v;
  }
  if (n >= 4) {
    uint32_t u, v, s, t;
    std::memcpy(&u, x, 4);
    std::memcpy(&v, y, 4);
    std::memcpy(&s, x + n - 4, 4);
    std::memcpy(&t, y + n - 4, 4);
    return u == v && s == t;
  }
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

// The length of a UTF-8 byte-order mark that some editors put first (no part of the design) at
// the start of the input's first bytes, else 0.
inline size_t byteOrderMark(const unsigned char* bytes, size_t size) {
  return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

}  // namespace zorv::textscan
