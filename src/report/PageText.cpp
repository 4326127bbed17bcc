/*
 * Turns design text into JSON string literals that can sit inside the page's data.
 * appendJsonString walks its input one UTF-8 sequence at a time, with sequenceAt telling it how
 * far to step, and trimmedLine strips a line before it is shown. No state is kept between calls,
 * so threads may call these at once if each has its own output string.
 */
#include "report/PageText.hpp"

namespace zorv {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when it is not a valid one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t sequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t value = 0;
  // C0 and C1 could only begin overlong two-byte forms, so the leads start at C2.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    value = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    value = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    value = c & 0x07u;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(i + k) & 0x3Fu);
  }
  // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 decodes to 0xD800, a
  // surrogate.
  if ((n == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) || (n == 4 && (value < 0x10000 || value > 0x10FFFF))) {
    return 0;
  }
  return n;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text, size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = sequenceAt(text, i);
    // The limit counts input bytes, not the longer escapes: with maxBytes 4, "abc" and then a
    // two-byte letter stops at i = 3, since 3 + 2 > 4.
    if (i + (n ? n : 1) > maxBytes) {
      out += "\\u2026";
      break;
    }
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (n == 3 && c == 0xE2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
    } else if (n > 1) {
      out.append(text.data() + i, n);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    i += n;
  }
  out += '"';
}

// The result is a view into the argument's own bytes and is valid only as long as they are.
std::string_view trimmedLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace zorv
