/*
 * Each output step reserves room for the longest text it may write, composes into it with the put
 * helpers, and commits the bytes really used. A reservation must be committed before the next one,
 * as a single start pointer and a single in-file flag describe the piece in progress. Commas come
 * from one counter for each nesting depth, raised when a member's name or an array element begins,
 * so a value written afterwards needs no separator of its own. Scalar members are turned into text
 * first and share one quoted path; integer arrays instead write bare numbers in a single piece.
 */
#include "json/JWriter.hpp"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "json/WordScan.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {

// A backslash is doubled as well as a quote escaped: a raw backslash before the closing quote
// would swallow it and corrupt the rest of the file. Needs room for twice the text.
char* putEscaped(char* p, std::string_view text) {
  size_t i = 0;
#ifdef ZORV_WORD_SCAN
  using namespace wordscan;
  const size_t n = text.size();
  // Whole words are copied until one holds a quote or backslash. The scan isn't resumed after
  // that: the byte loop below takes the rest of the text from that word on.
  for (; i + 8 <= n; i += 8, p += 8) {
    const uint64_t w = load8(text.data() + i);
    if (bytesEqual(w, '"') | bytesEqual(w, '\\')) break;
    std::memcpy(p, &w, 8);
  }
  // The last few bytes as the last whole word, which overlaps the words already copied.
  if (i < n && n >= 8 && i + 8 > n) {
    // With 13 bytes, 8 are copied and i is 8: the word from offset 5 goes to p - 3, rewriting
    // three bytes with their own values, and the end is p + 5. This relies on everything before i
    // having been copied without escapes, which holds because a loop that broke off still has
    // eight bytes left and fails the test above.
    const uint64_t w = load8(text.data() + n - 8);
    if (!(bytesEqual(w, '"') | bytesEqual(w, '\\'))) {
      std::memcpy(p + (n - i) - 8, &w, 8);
      return p + (n - i);
    }
  }
#endif
  for (char c : text.substr(i)) {
    if (c == '"' || c == '\\') *p++ = '\\';
    *p++ = c;
  }
  return p;
}

// A name from a string literal, as it stands.
char* putLiteral(char* p, std::string_view text) {
#ifndef NDEBUG
  // Such a name is never escaped: it must need no escape.
  if (text.find_first_of("\"\\") != std::string_view::npos) fatalError("Import Internal Error");
#endif
  return wordscan::copyShort(p, text);
}

// The result points into the caller's buffer, so it is valid only as long as that buffer.
template <typename T>
std::string_view digits(char (&buf)[24], T v) {
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // 24 characters hold every 64-bit value
  return std::string_view(buf, static_cast<size_t>(end - buf));
}

}  // namespace

// Every piece is composed in place in the file's buffer; a text-mode file (line ends to
// translate) or a piece too long for the buffer's room goes through a scratch text instead.
// Eight bytes past the room are the indentation's to overwrite.
char* JWriter::reserve(size_t n) {
  if (n <= OutputFile::kMaxRoom && out_.isRaw()) {
    inFile_ = true;
    return start_ = out_.room(n + 8);
  }
  inFile_ = false;
  scratch_.resize(n + 8);
  return start_ = scratch_.data();
}

void JWriter::commit(const char* end) {
  // The length is measured from the start of the latest reservation, so less than the reserved
  // room may be used.
  const auto n = static_cast<size_t>(end - start_);
  if (inFile_) {
    out_.advance(n);
  } else {
    out_.write(std::string_view(scratch_.data(), n));
  }
}

size_t JWriter::indentSize() const { return 1 + static_cast<size_t>(depth_) * 3; }

char* JWriter::putIndent(char* p) const {
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  *p++ = '\n';
  const size_t n = static_cast<size_t>(depth_) * 3;
  // Blanks go out in blocks of eight: at depth 3, 16 are written but the end returned is p + 9.
  // The surplus is overwritten by what follows or left out of the commit.
  for (size_t i = 0; i < n; i += 8) std::memcpy(p + i, kBlanks, 8);
  return p + n;
}

// The member's separator, line and name; room: nameRoom(name).
char* JWriter::putName(char* p, MemberName name) {
  if (name.empty()) fatalError("Bad item name");
  if (count() > 0) *p++ = ',';
  ++count();
  if (pretty) p = putIndent(p);
  *p++ = '"';
  p = name.literal() ? putLiteral(p, name.text()) : putEscaped(p, name.text());
  *p++ = '"';
  *p++ = ':';
  return p;
}

// Twice the name for a text that is all escapes, and four for the comma, two quotes and colon.
size_t JWriter::nameRoom(MemberName name) const { return indentSize() + 2 * name.size() + 4; }

void JWriter::newLineIndent() {
  char* p = reserve(indentSize());
  commit(putIndent(p));
}

void JWriter::writeEscaped(std::string_view text) {
  char* p = reserve(2 * text.size());
  commit(putEscaped(p, text));
}

// A scope one level deeper, holding nothing yet.
void JWriter::enterScope() {
  ++depth_;
  // The list never shrinks, so a depth used before still holds its previous scope's count and must
  // be reset.
  if (counts_.size() <= static_cast<size_t>(depth_)) counts_.resize(static_cast<size_t>(depth_) + 1);
  count() = 0;
}

// A scope that holds anything closes on a line of its own.
void JWriter::closeScope(char bracket) {
  if (depth_ == 0) return;
  // Read before the depth drops, since count() looks at the current depth; the bracket is then
  // indented as the outer scope is. An empty scope closes right behind its opening bracket.
  int closed = count();
  --depth_;
  char* p = reserve(indentSize() + 1);
  if (pretty && closed > 0) p = putIndent(p);
  *p++ = bracket;
  commit(p);
}

void JWriter::openObject() {
  char* p = reserve(1);
  *p++ = '{';
  commit(p);
  enterScope();
}

void JWriter::beginObject(MemberName name) {
  // An empty name is allowed here, for a root object or one that follows beginElement; putName
  // would stop the program on it.
  if (!name.empty()) writeName(name);
  openObject();
}

void JWriter::endObject() { closeScope('}'); }

void JWriter::beginArray(MemberName name) {
  char* p = reserve(nameRoom(name) + 1);
  p = putName(p, name);
  *p++ = '[';
  commit(p);
  enterScope();
}

void JWriter::beginElement() {
  char* p = reserve(indentSize() + 1);
  if (count() != 0) *p++ = ',';
  ++count();
  if (pretty) p = putIndent(p);
  commit(p);
}

void JWriter::endArray() { closeScope(']'); }

void JWriter::writeName(MemberName name) {
  char* p = reserve(nameRoom(name));
  commit(putName(p, name));
}

void JWriter::writeQuoted(std::string_view text) {
  char* p = reserve(2 * text.size() + 2);
  *p++ = '"';
  p = putEscaped(p, text);
  *p++ = '"';
  commit(p);
}

void JWriter::writeRaw(std::string_view bytes) { writeEscaped(bytes); }

void JWriter::writeQuotedValue(MemberName name, std::string_view text) {
  char* p = reserve(nameRoom(name) + 2 * text.size() + 2);
  p = putName(p, name);
  *p++ = '"';
  p = putEscaped(p, text);
  *p++ = '"';
  commit(p);
}

void JWriter::writeString(MemberName name, std::string_view text) { writeQuotedValue(name, text); }

void JWriter::writeStringIfSet(MemberName name, std::string_view text) {
  if (!text.empty()) writeQuotedValue(name, text);
}

void JWriter::writeInt(MemberName name, int32_t v) {
  char buf[24];
  writeQuotedValue(name, digits(buf, v));
}
void JWriter::writeByte(MemberName name, uint8_t v) {
  char buf[24];
  writeQuotedValue(name, digits(buf, unsigned{v}));
}
void JWriter::writeWord(MemberName name, uint16_t v) {
  char buf[24];
  writeQuotedValue(name, digits(buf, unsigned{v}));
}
void JWriter::writeUnsigned(MemberName name, uint32_t v) {
  char buf[24];
  writeQuotedValue(name, digits(buf, v));
}
void JWriter::writeInt64(MemberName name, int64_t v) {
  char buf[24];
  writeQuotedValue(name, digits(buf, v));
}

void JWriter::writeDouble(MemberName name, double v) {
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%f", v);
  if (n < 0) n = 0;
  // snprintf returns the length the full text needs, so a cut text is printed again with room for
  // the terminating zero, which is then dropped.
  if (static_cast<size_t>(n) >= sizeof buf) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%f", v);
    big.resize(static_cast<size_t>(n));
    writeQuotedValue(name, big);
    return;
  }
  writeQuotedValue(name, std::string_view(buf, static_cast<size_t>(n)));
}

void JWriter::writeBool(MemberName name, bool v) { writeQuotedValue(name, v ? "true" : "false"); }

void JWriter::writeDice(MemberName name, int32_t count, int32_t sides, int32_t bonus) {
  char buf[48];
  // Dice 2, 6, 3 give 2d6+3. Three integers of at most 11 characters, two separators and the zero
  // fit in 48.
  int n = std::snprintf(buf, sizeof buf, "%dd%d+%d", count, sides, bonus);
  writeQuotedValue(name, std::string_view(buf, static_cast<size_t>(n)));
}

void JWriter::writeEnum(MemberName name, uint32_t index, uint32_t count, const std::string_view* names) {
  // An index past the table leaves the whole member out, with no comma written or counted.
  if (index < count) writeQuotedValue(name, names[index]);
}

void JWriter::writeEnumByte(MemberName name, uint8_t index, uint32_t count, const std::string_view* names) {
  writeEnum(name, index, count, names);
}

void JWriter::writeIntArray(MemberName name, const int32_t* values, int n) {
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  // Twelve bytes for each value: -2147483648 takes 11, and a comma. A negative n gives an empty
  // array.
  char* p = reserve(nameRoom(name) + 12 * count + 2);
  p = putName(p, name);
  *p++ = '[';
  for (size_t i = 0; i < count; ++i) {
    if (i) *p++ = ',';
    p = std::to_chars(p, p + 11, values[i]).ptr;
  }
  *p++ = ']';
  commit(p);
}

void JWriter::writeFlagList(MemberName name, uint32_t bits, uint32_t count, const std::string_view* names) {
  oneLineArray(name, [&] {
    // Bits 5 list names 0 and 2. The limit of 32 keeps the shift defined for longer tables, and
    // bits at or past count are dropped.
    for (uint32_t i = 0; i < count && i < 32; ++i) {
      if (bits & (1u << i)) {
        beginElement();
        writeRaw(names[i]);
      }
    }
  });
}

void JWriter::writeFlagListByte(MemberName name, uint8_t bits, uint32_t count, const std::string_view* names) {
  writeFlagList(name, bits, count, names);
}

void JWriter::writeHexBlob(MemberName name, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  beginArray(name);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t r = bytes.size() - pos;
    // Avoids a short last line: 100 bytes split into 40, 30 and 30. From 41 to 79 are halved, and
    // the remainder, at most 40, goes whole.
    size_t chunk = r >= 80 ? 40 : (r > 40 ? r / 2 : r);
    std::string hex;
    hex.reserve(chunk * 2);
    for (size_t i = 0; i < chunk; ++i) {
      // Unsigned, so that a byte of 128 or more can't give a negative index into the digits.
      auto b = static_cast<unsigned char>(bytes[pos + i]);
      hex.push_back(kHex[b >> 4]);
      hex.push_back(kHex[b & 15]);
    }
    beginElement();
    writeQuoted(hex);
    pos += chunk;
  }
  endArray();
}

}  // namespace zorv
