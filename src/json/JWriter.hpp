#pragma once
// Streaming writer of the target engine's JSON layout: every scalar quoted, three-space
// indentation, line feeds only, no document kept in memory.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class OutputFile;

// A member's name as the writer takes it. A name spelled out in the program (a string literal)
// holds no quote or backslash, so it is copied as it stands; a name made at run time, from the
// design or composed, is escaped as a value is.
class MemberName {
 public:
  template <size_t N>
  constexpr MemberName(const char (&literal)[N]) : text_(literal, N - 1), literal_(true) {}
  constexpr MemberName(std::string_view text) : text_(text) {}
  MemberName(const std::string& text) : text_(text) {}
  std::string_view text() const { return text_; }
  bool literal() const { return literal_; }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }

 private:
  std::string_view text_;
  bool literal_ = false;
};

class JWriter {
 public:
  explicit JWriter(OutputFile& out) : out_(out) {}

  bool pretty = true;

  void openObject();
  void beginObject(MemberName name);
  void endObject();
  void beginArray(MemberName name);
  void beginElement();
  void endArray();
  void writeName(MemberName name);

  void writeString(MemberName name, std::string_view text);
  void writeStringIfSet(MemberName name, std::string_view text);
  void writeInt(MemberName name, int32_t v);
  void writeByte(MemberName name, uint8_t v);
  void writeWord(MemberName name, uint16_t v);
  void writeUnsigned(MemberName name, uint32_t v);
  void writeInt64(MemberName name, int64_t v);
  void writeDouble(MemberName name, double v);
  void writeBool(MemberName name, bool v);
  void writeDice(MemberName name, int32_t count, int32_t sides, int32_t bonus);
  void writeEnum(MemberName name, uint32_t index, uint32_t count, const std::string_view* names);
  void writeEnumByte(MemberName name, uint8_t index, uint32_t count, const std::string_view* names);
  void writeIntArray(MemberName name, const int32_t* values, int n);
  void writeFlagList(MemberName name, uint32_t bits, uint32_t count, const std::string_view* names);
  void writeFlagListByte(MemberName name, uint8_t bits, uint32_t count, const std::string_view* names);
  void writeHexBlob(MemberName name, std::string_view bytes);

  // A quoted text as an array element's value (call beginElement first).
  void writeQuoted(std::string_view text);
  // A bare array element (call beginElement first); quotes and backslashes escaped as in quoted texts.
  void writeRaw(std::string_view bytes);

  template <size_t N>
  void writeEnum(MemberName name, uint32_t index, const std::array<std::string_view, N>& t) {
    writeEnum(name, index, static_cast<uint32_t>(N), t.data());
  }
  template <size_t N>
  void writeEnumByte(MemberName name, uint8_t index, const std::array<std::string_view, N>& t) {
    writeEnumByte(name, index, static_cast<uint32_t>(N), t.data());
  }
  template <size_t N>
  void writeFlagList(MemberName name, uint32_t bits, const std::array<std::string_view, N>& t) {
    writeFlagList(name, bits, static_cast<uint32_t>(N), t.data());
  }
  template <size_t N>
  void writeFlagListByte(MemberName name, uint8_t bits, const std::array<std::string_view, N>& t) {
    writeFlagListByte(name, bits, static_cast<uint32_t>(N), t.data());
  }

  // The one-line form. oneLine writes body with `pretty` off and turns it on again, also when
  // body throws. The others begin an object (as a member, or as the next array element) or an
  // array as usual and keep what body writes and the closing bracket on the line it begun.
  template <typename Body>
  void oneLine(Body&& body) {
    struct PrettyAgain {
      JWriter& writer;
      ~PrettyAgain() { writer.pretty = true; }
    } again{*this};
    pretty = false;
    body();
  }
  template <typename Body>
  void oneLineObject(MemberName name, Body&& body) {
    beginObject(name);
    oneLine([&] {
      body();
      endObject();
    });
  }
  template <typename Body>
  void oneLineElement(Body&& body) {
    beginElement();
    openObject();
    oneLine([&] {
      body();
      endObject();
    });
  }
  template <typename Body>
  void oneLineArray(MemberName name, Body&& body) {
    beginArray(name);
    oneLine([&] {
      body();
      endArray();
    });
  }

  // Bytes that need no escaping, composed in place where the file's buffer allows: compose(p)
  // writes at most `room` bytes from p and returns their end. The bytes count as no member of
  // the current scope, so they hold whole values (after beginElement or writeName).
  template <typename Compose>
  void writeComposed(size_t room, Compose&& compose) {
    char* p = reserve(room);
    commit(compose(p));
  }

  int depth() const { return depth_; }

 private:
  void newLineIndent();
  void writeEscaped(std::string_view text);
  void writeQuotedValue(MemberName name, std::string_view text);
  int& count() { return counts_[static_cast<size_t>(depth_)]; }
  // Objects and arrays open and close alike; only the bracket differs.
  void enterScope();
  void closeScope(char bracket);
  // Room for n bytes of output, then commit() up to where they were written.
  char* reserve(size_t n);
  void commit(const char* end);
  size_t indentSize() const;
  char* putIndent(char* p) const;
  size_t nameRoom(MemberName name) const;
  char* putName(char* p, MemberName name);

  OutputFile& out_;
  int depth_ = 0;
  std::vector<int> counts_{0};
  bool inFile_ = false;
  char* start_ = nullptr;
  std::string scratch_;
};

}  // namespace zorv
