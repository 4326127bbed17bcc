#pragma once
// The JSON document library: the design is read once into a tree, walked by cursors with typed
// reads, and the target's files are written as they go. A parse runs in stages with narrow
// seams: the input, a token source, the one tree builder, the tree's memory.
//   JParser        the parser: owns the input's reading and the tree, runs the parse's stages
//                  (the input, its token source, the builder), reports a parse that stops
//                  early, hands out cursors, releases the tree.
//   ParseOptions   how a parse reads its input; the ParseWatcher told of completed parts.
//   JReader        the cursor (this header; Cursor.cpp, FindEach.cpp): the tree and a node, a
//                  small value that the converters copy freely; navigation by name and position,
//                  the reports of missing names, typed reads.
//   ParseStatus    why a parse or a walk stopped.
//   InputFile      a regular input file read by position into the reader's memory; other
//                  streams are read in blocks.
//   ParseState     what the stages of one parse share: the tree, the line counter, the status.
//   Lexer          the one lexer and its tokenizing rules: bytes into tokens (LexToken), with
//                  its fast paths, the runs of plain members and elements.
//   StreamTokens   token source: the lexer run over blocks of the input on the reader's thread.
//   PieceLexers    a large input cut after line feeds, the lexer run over each piece on worker
//                  threads (LexPiece: a piece, its tokens and names);
//   LexedTokens    token source: those pieces' tokens in input order.
//   TokenValue     the last value token as both sources hand it to the builder.
//   TextScans, WordScan   the lexer's byte scans (whitespace, string and word stops), and
//                  what the runs expect next: the last line break, the name that followed.
//   TreeBuilder    objects and arrays into the tree, written once over any token source; it
//                  tells a ParseWatcher of the parts that are complete.
//   JNode          the tree: 20-byte nodes and lists in chunked pools, texts in one arena,
//                  names interned (TreeMemory.cpp).
//   TreeMemory     beside it, the tree's next memory faulted in ahead of the reader: by the
//                  lexers on a large input lexed in pieces (ChunkSupply), by the watcher's idle
//                  threads where the reader reads alone (FaultAhead).
//   UseMarks       with --diagnostics: what the lookups found and missed, and the members that
//                  no lookup found.
//   JWriter        the streaming writer of the target's JSON layout.
//   EnumTables, Phrases   the name and phrase tables that readers and writers share.
//   NumberedName   member names with a number inside, composed without printf.
// The system's calls for files and memory are in platform/FileMemory.
//
// JReader: a cursor on the tree that a JParser parsed. Naming rule of the typed reads: get...
// returns the value, read... leaves the target unchanged when the name is missing, load... sets
// it to zero, empty or false. A missing name is reported unless `optional` is set (sticky).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/JNode.hpp"
#include "json/ParseStatus.hpp"
#include "platform/Diagnostics.hpp"

namespace zorv {

class OutputFile;
class UseMarks;

class JReader {
 public:
  // A copy: the same tree and node, optional := false.
  JReader(const JReader& other);
  JReader& operator=(const JReader&) = delete;
  ~JReader() = default;

  // A cursor entered into a node that a ParseWatcher was told of, read with those names: as a
  // cursor that entered it from its parent stands, but with no parent to leave to (leaving the
  // node or going back to the root while the parse goes on is a fatal error).
  JReader enteredAt(NodeId id, bool asArray, const NameTable& names) const;

  bool optional = false;
  int status = 0;
  std::string errorText;

  // Navigation.
  void rewind();
  const JNode* find(std::string_view name);
  bool enterObject(std::string_view name);
  bool enterList(std::string_view name);
  bool nextElement();
  void enterElement();
  void leave();
  int32_t elementLine() const;
  NodeId elementNode() const { return element_; }  // the current element, 0 for none

  // What the lookups mark, once the parser was asked to (JParser::markUses); none: nothing.
  UseMarks* useMarks() const { return marks_; }
  // The current node is read as a whole: none of its members is reported as unused.
  void useWhole();
  // The line a report here names: the current node's opening brace or bracket, else its own.
  int32_t reportLine() const;
  // To the console, the error log and the run's diagnostics.
  void reportError(std::string_view message, ProblemKind kind = ProblemKind::DataValue);

  // The usual walk over an array: each element is entered with `optional` set, visited with
  // this cursor on it (visit(*this)) and left. The first form walks the array the cursor is in;
  // the second enters the array `list` first (a missing one is reported unless `optional` is
  // set, and then nothing is visited) and leaves it afterwards, giving whether it was there.
  template <typename Visit>
  void forEachElement(Visit&& visit) {
    for (;;) {
      optional = true;
      if (!nextElement()) return;
      enterElement();
      visit(*this);
      leave();
    }
  }
  template <typename Visit>
  bool forEachElement(std::string_view list, Visit&& visit) {
    if (!enterList(list)) return false;
    forEachElement(visit);
    leave();
    return true;
  }

  // The n names as ids of this cursor's name table, for findEach (NameTable::kNone for a name
  // that no member read with this table has). Valid for the cursor and its copies.
  void nameIds(const std::string_view* names, size_t n, uint32_t* ids) const;
  // The first member of the current node with each of the n name ids, in one pass over its
  // members (out[i] null where there is none; those are for find, which reports or marks the
  // miss), marked as find marks what it finds. The names come in the usual member order: any
  // order is found, the usual one fastest.
  void findEach(const uint32_t* ids, size_t n, const JNode** out);
  // The n-th (from 0) member of the current node with this name; silent, none when absent.
  const JNode* findNth(std::string_view name, int n) const;
  // Text of the current element (empty when there is none).
  std::string_view elementText() const;
  std::string_view textOf(const JNode* node) const { return doc().valueOf(*node); }
  std::string_view nameOf(const JNode& node) const { return names_->text(node.name); }

  // Typed reads.
  std::string getString(std::string_view name);
  bool loadString(std::string_view name, std::string& out);
  bool readString(std::string_view name, std::string& out);
  // The integers: the leading decimal integer of the text, cut to the target's width.
  int32_t getInt(std::string_view name) {
    int32_t value = 0;
    readInteger(name, value);
    return value;
  }
  bool loadInt(std::string_view name, int32_t& out) {
    out = 0;
    return readInteger(name, out);
  }
  bool readInt(std::string_view name, int32_t& out) { return readInteger(name, out); }
  bool readInt(std::string_view name, uint32_t& out) { return readInteger(name, out); }
  bool readShort(std::string_view name, int16_t& out) { return readInteger(name, out); }
  bool readShort(std::string_view name, uint16_t& out) { return readInteger(name, out); }
  bool readByte(std::string_view name, int8_t& out) { return readInteger(name, out); }
  bool readByte(std::string_view name, uint8_t& out) { return readInteger(name, out); }
  bool readInt64(std::string_view name, int64_t& out) { return readInteger(name, out); }
  double getDouble(std::string_view name);
  bool loadDouble(std::string_view name, double& out);
  bool loadBool(std::string_view name, bool& out);
  bool getBool(std::string_view name);
  bool loadBoolInt(std::string_view name, int32_t& out);
  bool loadBoolByte(std::string_view name, uint8_t& out);
  std::string getYesNo(std::string_view name);
  bool readIntArray(std::string_view name, int32_t* out, int n);
  bool loadEnum(std::string_view name, int32_t& out, int count, const std::string_view* names);
  bool loadEnumByte(std::string_view name, uint8_t& out, int count, const std::string_view* names);
  bool readFlagList(std::string_view name, uint32_t& out, int count, const std::string_view* names);
  bool readFlagListByte(std::string_view name, uint8_t& out, int count, const std::string_view* names);
  bool readHexBlob(std::string_view name, std::string& out);

  template <size_t N>
  bool loadEnum(std::string_view name, int32_t& out, const std::array<std::string_view, N>& t) {
    return loadEnum(name, out, static_cast<int>(N), t.data());
  }
  template <size_t N>
  bool loadEnumByte(std::string_view name, uint8_t& out, const std::array<std::string_view, N>& t) {
    return loadEnumByte(name, out, static_cast<int>(N), t.data());
  }
  template <size_t N>
  bool readFlagList(std::string_view name, uint32_t& out, const std::array<std::string_view, N>& t) {
    return readFlagList(name, out, static_cast<int>(N), t.data());
  }
  template <size_t N>
  bool readFlagListByte(std::string_view name, uint8_t& out, const std::array<std::string_view, N>& t) {
    return readFlagListByte(name, out, static_cast<int>(N), t.data());
  }

  // Number conversions of the typed reads, usable on any text.
  static int64_t leadingInt64(std::string_view text);  // saturates at the 64-bit range
  static double leadingDouble(std::string_view text);
  // The low bits of a number for an integer of T's width, as the usual 64-bit C library cuts it.
  template <typename T>
  static T lowBits(int64_t value) {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint64_t>(value)));
  }

  const JDocument& doc() const { return *doc_; }

 private:
  friend class JParser;
  // At the tree's root; reports go to the console and errorLog (none: the console only).
  JReader(const JDocument& doc, OutputFile* errorLog, UseMarks* marks);
  [[noreturn]] void cursorFatal(int newStatus, const char* text);
  template <typename T>
  bool readInteger(std::string_view name, T& out) {
    const JNode* n = find(name);
    if (n) out = lowBits<T>(leadingInt64(textOf(n)));
    return n != nullptr;
  }
  void enterNode(NodeId node, bool asArray);
  // The member of the current node with this name (the first where names may repeat), tried
  // first just after the member `after`; `at` is set to it. Marks nothing.
  const JNode* lookup(std::string_view name, NodeId after, NodeId& at) const;
  // The rest of a lookup when the guess (0: none) was not the member.
  const JNode* search(std::string_view name, const JNodeList& list, NodeId guess, NodeId& at) const;
  // A lookup that found nothing: marked and, unless optional, reported.
  void missed(std::string_view name);
  void report(std::string_view message, int32_t line, ProblemKind kind);
  const JNode& node(NodeId id) const { return doc_->nodes[id]; }

  const JDocument* doc_;
  const NameTable* names_;  // the document's, or one that a watcher was given
  OutputFile* errorLog_;
  UseMarks* marks_;  // none: lookups mark nothing
  NodeId current_ = 0;
  NodeId element_ = 0;
  NodeId hint_ = 0;  // the member of current_ that the last lookup found
  std::vector<NodeId> stack_;
};

}  // namespace zorv
