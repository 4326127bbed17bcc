#include "json/JWriter.hpp"

#include <cinttypes>
#include <cstdio>

#include "driver/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
constexpr std::string_view kSpaces =
    "                                                                                          "
    "                                                                                          ";
}  // namespace

void JWriter::newLineIndent() {
  out_.write('\n');
  size_t n = static_cast<size_t>(depth_) * 3;
  while (n > 0) {
    size_t k = std::min(n, kSpaces.size());
    out_.write(kSpaces.substr(0, k));
    n -= k;
  }
}

// A backslash is doubled as well as a quote escaped: a raw backslash before the closing quote
// would swallow it and corrupt the rest of the file.
void JWriter::writeEscaped(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\\') {
      out_.write(text.substr(start, i - start));
      out_.write('\\');
      start = i;
    }
  }
  out_.write(text.substr(start));
}

void JWriter::openObject() {
  out_.write('{');
  ++depth_;
  if (counts_.size() <= static_cast<size_t>(depth_)) counts_.resize(static_cast<size_t>(depth_) + 1);
  count() = 0;
}

void JWriter::beginObject(std::string_view name) {
  if (!name.empty()) writeName(name);
  openObject();
}

void JWriter::endObject() {
  if (depth_ == 0) return;
  int closed = count();
  --depth_;
  if (pretty && closed > 0) newLineIndent();
  out_.write('}');
}

void JWriter::beginArray(std::string_view name) {
  writeName(name);
  out_.write('[');
  ++depth_;
  if (counts_.size() <= static_cast<size_t>(depth_)) counts_.resize(static_cast<size_t>(depth_) + 1);
  count() = 0;
}

void JWriter::beginElement() {
  if (count() != 0) out_.write(',');
  ++count();
  if (pretty) newLineIndent();
}

void JWriter::endArray() {
  if (depth_ == 0) return;
  int closed = count();
  --depth_;
  if (pretty && closed > 0) newLineIndent();
  out_.write(']');
}

void JWriter::writeName(std::string_view name) {
  if (name.empty()) fatalError("Bad item name");
  if (count() > 0) out_.write(',');
  ++count();
  if (pretty) newLineIndent();
  out_.write('"');
  writeEscaped(name);
  out_.write("\":");
}

void JWriter::writeQuoted(std::string_view text) {
  out_.write('"');
  writeEscaped(text);
  out_.write('"');
}

void JWriter::writeRaw(std::string_view bytes) { writeEscaped(bytes); }

void JWriter::writeQuotedValue(std::string_view name, std::string_view text) {
  writeName(name);
  writeQuoted(text);
}

void JWriter::writeString(std::string_view name, std::string_view text) { writeQuotedValue(name, text); }

void JWriter::writeStringIfSet(std::string_view name, std::string_view text) {
  if (!text.empty()) writeQuotedValue(name, text);
}

void JWriter::writeInt(std::string_view name, int32_t v) { writeQuotedValue(name, std::to_string(v)); }
void JWriter::writeByte(std::string_view name, uint8_t v) { writeQuotedValue(name, std::to_string(v)); }
void JWriter::writeWord(std::string_view name, uint16_t v) { writeQuotedValue(name, std::to_string(v)); }
void JWriter::writeUnsigned(std::string_view name, uint32_t v) { writeQuotedValue(name, std::to_string(v)); }
void JWriter::writeInt64(std::string_view name, int64_t v) { writeQuotedValue(name, std::to_string(v)); }

void JWriter::writeDouble(std::string_view name, double v) {
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%f", v);
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) >= sizeof buf) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%f", v);
    big.resize(static_cast<size_t>(n));
    writeQuotedValue(name, big);
    return;
  }
  writeQuotedValue(name, std::string_view(buf, static_cast<size_t>(n)));
}

void JWriter::writeBool(std::string_view name, bool v) { writeQuotedValue(name, v ? "true" : "false"); }

void JWriter::writeDice(std::string_view name, int32_t count, int32_t sides, int32_t bonus) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%dd%d+%d", count, sides, bonus);
  writeQuotedValue(name, std::string_view(buf, static_cast<size_t>(n)));
}

void JWriter::writeEnum(std::string_view name, uint32_t index, uint32_t count, const std::string_view* names) {
  if (index < count) writeQuotedValue(name, names[index]);
}

void JWriter::writeEnumByte(std::string_view name, uint8_t index, uint32_t count, const std::string_view* names) {
  writeEnum(name, index, count, names);
}

void JWriter::writeIntArray(std::string_view name, const int32_t* values, int n) {
  writeName(name);
  out_.write('[');
  for (int i = 0; i < n; ++i) {
    if (i) out_.write(',');
    out_.write(std::to_string(values[i]));
  }
  out_.write(']');
}

void JWriter::writeFlagList(std::string_view name, uint32_t bits, uint32_t count, const std::string_view* names) {
  beginArray(name);
  pretty = false;
  for (uint32_t i = 0; i < count && i < 32; ++i) {
    if (bits & (1u << i)) {
      beginElement();
      writeRaw(names[i]);
    }
  }
  endArray();
  pretty = true;
}

void JWriter::writeFlagListByte(std::string_view name, uint8_t bits, uint32_t count, const std::string_view* names) {
  writeFlagList(name, bits, count, names);
}

void JWriter::writeHexBlob(std::string_view name, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  beginArray(name);
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t r = bytes.size() - pos;
    size_t chunk = r >= 80 ? 40 : (r > 40 ? r / 2 : r);
    std::string hex;
    hex.reserve(chunk * 2);
    for (size_t i = 0; i < chunk; ++i) {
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
