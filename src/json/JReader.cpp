#include "json/JReader.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>
// Regular input files are read by position, large ones in pieces side by side.
#define ZORV_FILE_INPUT 1
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and the arena is left alone
#endif
#endif

#include "json/InputFile.hpp"
#include "json/PieceLexer.hpp"
#include "json/TextScans.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
// From this input size on the tree is held in huge pages: for small documents the fault of a
// page is cheaper than clearing a huge one.
constexpr size_t kLargeInput = size_t{16} << 20;
// Deeper input is refused rather than allowed to exhaust the stack.
constexpr int kMaxNesting = 1000;


#ifdef ZORV_FILE_INPUT
// Inputs lexed in pieces: the lines must fit the counter and the offsets the tokens.
constexpr size_t kMaxPieceInput = size_t{1} << 31;

// Whole pages of the block are kept from huge pages (where a huge page is all or nothing).
void noHugePages(char* block, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
}
#endif

using textscan::copyStringRun;
using textscan::sameText;
using textscan::findStringStop;
using textscan::kStops;
using textscan::skipWhitespace;

// A UTF-8 byte-order mark that some editors put first is no part of the design.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool startsWithByteOrderMark(const unsigned char* bytes, size_t size) {
  return size >= kByteOrderMark.size() && std::memcmp(bytes, kByteOrderMark.data(), kByteOrderMark.size()) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

JReader::JReader(std::FILE* input, OutputFile* errorLog)
    : owned_(std::make_unique<JDocument>()), doc_(owned_.get()), input_(input), errorLog_(errorLog) {}

JReader::JReader(const JReader& other)
    : doc_(other.doc_),
      input_(other.input_),
      errorLog_(other.errorLog_),
      current_(other.current_),
      element_(other.element_),
      hint_(other.hint_),
      stack_(other.stack_),
      marks_(other.marks_),
      isCopy_(true),
      line_(other.line_),
      errorLine_(other.errorLine_) {}

JReader::~JReader() = default;

void JReader::release() {
  if (isCopy_ || released_) return;
  released_ = true;
  // Count the lists of the tree, as releasing them one by one would. After a complete parse
  // every list that was made is in the tree.
  uint64_t lists = complete_ ? doc_->lists.size() - 1 : 0;
  std::vector<ListId> pending;
  if (doc_->root && !complete_) {
    const JNode& root = doc_->nodes[doc_->root];
    if (root.members) pending.push_back(root.members);
    if (root.elements) pending.push_back(root.elements);
  }
  while (!pending.empty()) {
    ListId l = pending.back();
    pending.pop_back();
    ++lists;
    for (NodeId n = doc_->lists[l].first; n; n = doc_->nodes[n].next) {
      const JNode& nd = doc_->nodes[n];
      if (nd.members) pending.push_back(nd.members);
      if (nd.elements) pending.push_back(nd.elements);
    }
  }
  // One tree per run, so this reader's count is the run-wide count of released lists.
  uint64_t releasedLists = 0;
  for (uint64_t i = 0; i < lists; ++i) {
    ++releasedLists;
    if (releasedLists % 1000 == 0) consolePrint(".");
    if (releasedLists % 40000 == 0) consolePrint("\n");
  }
  doc_->clear();
  complete_ = false;
  current_ = element_ = hint_ = 0;
  stack_.clear();
}

// ---------------------------------------------------------------------------------------------
// Tokenizer

void JReader::setStatus(int s) {
  status = s;
  errorLine_ = line_;
}

// Adds n to the line counter, printing a progress line at every thousandth line. Past 2^31
// lines the counter stays put.
inline void JReader::countLines(unsigned n) {
  if (static_cast<uint32_t>(line_) + n < linesUntil_) {
    line_ += static_cast<int32_t>(n);
  } else {
    countLinesSlowly(n);
  }
}

// At a thousandth line or near the end of the counter: a line at a time.
void JReader::countLinesSlowly(unsigned n) {
  for (; n && line_ != INT32_MAX; --n) {
    ++line_;
    if (line_ % 1000 == 0) consolePrintf("%d lines\n", line_);
  }
  linesUntil_ = static_cast<uint32_t>(std::min<int64_t>((int64_t{line_} / 1000 + 1) * 1000, INT32_MAX));
}

inline void JReader::countLine() { countLines(1); }

bool JReader::refill() {
  blockPos_ = 0;
#ifdef ZORV_FILE_INPUT
  if (file_) {
    blockCount_ = file_->next(block_);
  } else
#endif
  {
    blockCount_ = input_ ? std::fread(buffer_, 1, sizeof buffer_, input_) : 0;
  }
  if (blockCount_ != 0) return true;
  setStatus(EndOfInput);
  return false;
}

int JReader::nextChar() {
  if (hasPushback_) {
    hasPushback_ = false;
    return pushback_;
  }
  if (blockPos_ == blockCount_ && !refill()) return -1;
  int c = block_[blockPos_++];
  if (c == '\n') countLine();
  return c;
}

// The token of a bare word's terminator, the only character ever given back.
JReader::Token JReader::closerToken(int c) {
  switch (c) {
    case ':': return TColon;
    case ',': return TComma;
    case '}': return TCloseBrace;
    default: return TCloseBracket;
  }
}

JReader::Token JReader::nextToken(bool name) {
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
    if (lines) countLines(lines);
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
  if (lines) countLines(lines);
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
JReader::Token JReader::quotedString(bool name) {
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
  TextArena& text = docMut().text;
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
      countLine();
      setStatus(LineFeedInString);
      return TNone;
    }
    // A backslash: the next character is taken as it is, whatever it is.
    const int escaped = nextChar();
    if (status) return TNone;
    *text.room(1) = static_cast<char>(escaped);
    text.commit(1);
  }
}

JReader::Token JReader::bareWord(int c) {
  TextArena& text = docMut().text;
  tokenStart_ = text.size();
  for (;;) {
    if (c == '\\') {
      c = nextChar();
      if (status) return TNone;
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
      if (c == '\n') countLine();
    } else {
      blockPos_ = stop;
      c = nextChar();
      if (status) return TNone;  // a bare word that runs into the end of input is lost
    }
    // A carriage return ends the word only before a line feed; else it belongs to the word.
    while (c == '\r') {
      c = nextChar();
      if (status) return TNone;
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

// Colons and commas mostly follow their token at once: those skip the tokenizer's loop.
JReader::Token JReader::nextTokenQuick() {
  unsigned char c;
  if (hasPushback_) {
    hasPushback_ = false;
    c = static_cast<unsigned char>(pushback_);
  } else if (blockPos_ < blockCount_) {
    c = block_[blockPos_];
    if (c != ':' && c != ',' && c != '}' && c != ']') return nextToken();
    ++blockPos_;
  } else {
    return nextToken();
  }
  return closerToken(c);
}

std::string_view JReader::tokenText() const {
  const TextArena& text = doc_->text;
  return std::string_view(text.data() + tokenStart_, text.size() - tokenStart_);
}

inline size_t JReader::tokenLength() const { return pieces_ ? tokenLength_ : doc_->text.size() - tokenStart_; }

// The parser's tokens: from the pieces when the input was lexed in pieces, else from the
// tokenizer above. The second token of a merged pair is most tokens of a piece: it is handed
// out here.
inline JReader::Token JReader::token(bool name) {
  if (!pieces_) return nextToken(name);
  if (closerPending_) {
    closerPending_ = false;
    closerTaken_ = true;
    return pendingCloser_;
  }
  return pieceToken(name);
}

inline JReader::Token JReader::tokenQuick() {
  if (!pieces_) return nextTokenQuick();
  if (closerPending_) {
    closerPending_ = false;
    closerTaken_ = true;
    return pendingCloser_;
  }
  return pieceToken(false);
}

// Counts the lines up to the end of a token lexed in the current piece.
inline void JReader::pieceLine(const LexToken& t) {
  const int64_t line = lineBase_ + t.lineFeeds;
  if (line != line_) countLines(static_cast<unsigned>(line - line_));
}

// The next of the tokens lexed in pieces, taken as the tokenizer above takes its own: the same
// line counting, texts and statuses.
JReader::Token JReader::pieceToken(bool name) {
  static_assert(int{kLexValue} == TValue && int{kLexColon} == TColon && int{kLexOpenBrace} == TOpenBrace &&
                    int{kLexCloseBrace} == TCloseBrace && int{kLexOpenBracket} == TOpenBracket &&
                    int{kLexCloseBracket} == TCloseBracket && int{kLexComma} == TComma && int{kLexEnd} == TNone,
                "one numbering of the tokens");
  while (lexNext_ == lexEnd_) {
    if (!nextPiece()) {
      takenAll_ = true;
      setStatus(EndOfInput);
      return TNone;
    }
  }
  const LexToken& t = *lexNext_++;
  closerTaken_ = false;
  pieceLine(t);
  if (t.closer != kLexEnd) {
    closerPending_ = true;
    pendingCloser_ = static_cast<Token>(t.closer);
  }
  if (t.kind == kLexValue) {
    TextArena& text = docMut().text;
    if (t.isName) {
      if (name) {
        nameKnown_ = true;
        knownName_ = pieceNames_[t.text];
        return TValue;
      }
      // Lexed as a name, a value only where a colon follows, a syntax error: the text goes after
      // the piece's texts, in room that its name leaves there.
      const std::string_view value = piece_->names.names()[t.text];
      tokenStart_ = text.size();
      std::memcpy(text.room(value.size()), value.data(), value.size());
      text.commit(value.size());
      tokenLength_ = value.size();
      return TValue;
    }
    if (name) {
      nameInBlock_ = true;
      blockName_ = std::string_view(text.data() + t.text, t.length);
    } else {
      tokenStart_ = t.text;
      tokenLength_ = t.length;
    }
    return TValue;
  }
  if (t.kind == kLexEnd) {
    takenAll_ = t.length == kLexEndOfInput;
    setStatus(static_cast<int>(t.length));
  }
  return static_cast<Token>(t.kind);
}

// Waits for the next piece; false after the last.
bool JReader::nextPiece() {
  if (piece_) lineBase_ += piece_->lineFeeds;
  piece_ = pieces_->next();
  lexNext_ = lexEnd_ = nullptr;
  if (!piece_) return false;
  if (piece_->changed) inputChanged();
  if (piece_->failed) {
    // Nothing of it is taken.
    lexNext_ = lexEnd_ = piece_->tokens.data();
    throw std::bad_alloc();
  }
  // The piece's texts lie in the arena from its offset on.
  JDocument& d = docMut();
  d.text.truncate(piece_->begin + piece_->textSize);
  // Its names, in the order they first occur: the order in which the tokens would intern them.
  const std::vector<std::string_view>& names = piece_->names.names();
  pieceNames_.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) pieceNames_[i] = d.internName(names[i]);
  lexNext_ = piece_->tokens.data();
  lexEnd_ = lexNext_ + piece_->tokens.size();
  return true;
}

// The input taken by the tokens taken so far, from its start; lexing the current piece again
// tells where its token ends. At worst (out of memory for that) the piece's end.
size_t JReader::piecesTaken() const noexcept {
  if (takenAll_) return file_->size();
  if (!piece_ || lexNext_ == piece_->tokens.data()) return piece_ ? piece_->begin : 0;
  const size_t index = static_cast<size_t>(lexNext_ - piece_->tokens.data()) - 1;
  try {
    LexPiece again;
    again.begin = piece_->begin;
    again.end = piece_->end;
    std::vector<char> texts(again.end - again.begin + 16);
    std::vector<uint32_t> ends;
    lexPiece(piece_->bytes.get(), again.end == file_->size(), texts.data(), again, &ends);
    if (index >= ends.size()) return piece_->end;  // the input changed meanwhile
    return again.begin + ends[index] + (closerTaken_ ? piece_->tokens[index].closerBytes : 0);
  } catch (const std::bad_alloc&) {
    return piece_->end;
  }
}

void JReader::inputChanged() { fatalError("Input file changed while it was read"); }

void JReader::syntaxFatal(int newStatus, const char* text) {
  // Bytes of another version of the file may make no sense with those read before.
  if (file_ && file_->changed()) inputChanged();
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, line_, text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, line_);
  throw ConversionAbort{};
}

void JReader::cursorFatal(int newStatus, const char* text) {
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, reportLine(), text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, reportLine());
  throw ConversionAbort{};
}

// ---------------------------------------------------------------------------------------------
// Parser

// A value that is no text: an object or an array goes into node's lists; any other token
// counts as the value and leaves it empty.
bool JReader::parseValue(Token t, JNode& node, int depth) {
  if (t == TOpenBrace) {
    parseObject(node.members, depth + 1);
  } else if (t == TOpenBracket) {
    parseArray(node.elements, depth + 1);
  }
  return status == 0;
}

namespace {
ListId newList(JDocument& d, int32_t line) { return d.lists.add(JNodeList{0, 0, line, false}); }

void link(JNodeList& list, JNode* last, NodeId id) {
  if (last) {
    last->next = id;
  } else {
    list.first = id;
  }
  list.last = id;
}

// Appends to a list whose last node is last (null when empty); returns the new node.
JNode* appendNode(JDocument& d, JNodeList& list, JNode* last, const JNode& node) {
  NodeId id;
  JNode& added = d.nodes.push(node, id);
  link(list, last, id);
  return &added;
}

// The same for a node whose value is the arena's text at start, built in
// place (a copy of a node just filled in would wait for its stores); null when the arena has
// outgrown the offsets.
JNode* appendText(JDocument& d, JNodeList& list, JNode* last, uint32_t name, size_t start, size_t length,
                  int32_t line) {
  if (d.text.size() > UINT32_MAX) return nullptr;
  NodeId id;
  JNode& added = d.nodes.emplace(id, name, static_cast<uint32_t>(start), static_cast<uint32_t>(length), ListId{0},
                                 ListId{0}, NodeId{0}, line);
  link(list, last, id);
  return &added;
}

// A member named nameId joins the members of list. Lists opened after this one lie inside it,
// so a newer mark means the name may repeat.
void noteMemberName(JDocument& d, JNodeList& members, ListId list, uint32_t nameId) {
  if (d.nameLastList[nameId] >= list) {
    members.namesMayRepeat = true;
  } else {
    d.nameLastList[nameId] = list;
  }
}
}  // namespace

// Lexed in pieces, most members are a name and a value, each a token with its colon or comma
// merged: those are taken here a member at a time, as the loop of parseObject would take them.
// Called where a member name is next; leaves the reader where one is next again.
JNode* JReader::takeMembers(JNodeList& members, ListId list, JNode* last, uint32_t& previousName) {
  JDocument& d = docMut();
  while (lexEnd_ - lexNext_ >= 2) {
    const LexToken& name = lexNext_[0];
    const LexToken& value = lexNext_[1];
    if (!name.isName || name.closer != kLexColon || value.kind != kLexValue || value.isName ||
        value.closer != kLexComma) {
      break;
    }
    lexNext_ += 2;
    closerTaken_ = true;
    pieceLine(name);
    const uint32_t nameId = pieceNames_[name.text];
    previousName = nameId;
    noteMemberName(d, members, list, nameId);
    last = takeValue(members, last, nameId, value);
  }
  return last;
}

// The same for the elements of an array: values, each with its comma merged.
JNode* JReader::takeElements(JNodeList& elements, JNode* last) {
  while (lexNext_ != lexEnd_) {
    const LexToken& value = *lexNext_;
    if (value.kind != kLexValue || value.isName || value.closer != kLexComma) break;
    ++lexNext_;
    closerTaken_ = true;
    last = takeValue(elements, last, 0, value);
  }
  return last;
}

// A plain value of the current piece, as the parser appends one.
JNode* JReader::takeValue(JNodeList& list, JNode* last, uint32_t name, const LexToken& value) {
  pieceLine(value);
  JNode* added = appendText(docMut(), list, last, name, value.text, value.length, line_);
  if (!added) syntaxFatal(UnexpectedToken, "Input too large");
  return added;
}

void JReader::parseObject(ListId& slot, int depth) {
  if (slot) fatalError("Internal Import Level error");
  if (depth > kMaxNesting) syntaxFatal(UnexpectedToken, "Nesting too deep");
  JDocument& d = docMut();
  const ListId list = newList(d, line_);
  slot = list;
  JNodeList& members = d.lists[list];  // pool addresses are stable
  JNode* last = nullptr;
  uint32_t previousName = 0;
  if (pieces_) last = takeMembers(members, list, last, previousName);
  Token t = token(true);
  if (status) return;
  for (;;) {
    if (t == TCloseBrace) return;
    if (t != TValue) {
      setStatus(UnexpectedToken);
      return;
    }
    uint32_t nameId = knownName_;
    if (!nameKnown_) {
      const bool inBlock = nameInBlock_;
      nameInBlock_ = false;
      const std::string_view name = inBlock ? blockName_ : tokenText();
      // Sibling names repeat in the same order from object to object: try the name that
      // followed the previous one last time before hashing.
      nameId = d.successor(previousName);
      if (nameId == 0 || !sameText(d.names.text(nameId), name)) {
        nameId = d.internName(name);
        d.setSuccessor(previousName, nameId);
      }
      if (!inBlock) d.text.truncate(tokenStart_);
    }
    nameKnown_ = false;
    previousName = nameId;
    noteMemberName(d, members, list, nameId);
    t = tokenQuick();
    if (status) return;
    if (t != TColon) {
      setStatus(ColonMissing);
      return;
    }
    t = token();
    if (status) return;
    if (t == TValue) {
      last = appendText(d, members, last, nameId, tokenStart_, tokenLength(), line_);
      if (!last) syntaxFatal(UnexpectedToken, "Input too large");
    } else {
      JNode member;
      member.name = nameId;
      if (!parseValue(t, member, depth)) return;
      member.line = line_;
      last = appendNode(d, members, last, member);
    }
    t = tokenQuick();
    if (status) return;
    if (t == TComma) {
      if (pieces_) last = takeMembers(members, list, last, previousName);
      t = token(true);
      if (status) return;
      continue;
    }
    if (t == TCloseBrace) return;
    syntaxFatal(UnexpectedToken, "List not properly terminated");
  }
}

void JReader::parseArray(ListId& slot, int depth) {
  if (slot) fatalError("Internal Import Level error");
  if (depth > kMaxNesting) syntaxFatal(UnexpectedToken, "Nesting too deep");
  JDocument& d = docMut();
  const ListId list = newList(d, line_);
  slot = list;
  JNodeList& elements = d.lists[list];
  JNode* last = nullptr;
  if (pieces_) last = takeElements(elements, last);
  Token t = token();
  if (status) return;
  for (;;) {
    if (t == TCloseBracket) return;
    if (t == TValue) {
      last = appendText(d, elements, last, 0, tokenStart_, tokenLength(), line_);
      if (!last) syntaxFatal(UnexpectedToken, "Input too large");
    } else {
      JNode element;
      if (!parseValue(t, element, depth)) return;
      element.line = line_;
      last = appendNode(d, elements, last, element);
    }
    t = tokenQuick();
    if (status) return;
    if (t == TComma) {
      if (pieces_) last = takeElements(elements, last);
      t = token();
      if (status) return;
      continue;
    }
    if (t == TCloseBracket) return;
    syntaxFatal(UnexpectedToken, "Array not properly terminated");
  }
}

int JReader::parse(const ParseOptions& options) {
  (void)options;  // read only where the input is a file read by position
  hasPushback_ = false;
  lineBase_ = 1;
  takenAll_ = false;
  closerPending_ = closerTaken_ = false;
  line_ = 1;
  linesUntil_ = 1000;
  block_ = buffer_;
  blockPos_ = blockCount_ = 0;
  status = 0;
  complete_ = false;
  JDocument& d = docMut();
  d.clear();
#ifdef ZORV_FILE_INPUT
  InputFile file;
  std::unique_ptr<PieceLexers> lexers;
  // Every way out of here, a fatal error or running out of memory included, stops the helper
  // threads and drops the mapping.
  struct Finish {
    JReader& reader;
    ~Finish() {
      if (reader.pieces_) reader.pieces_->stop();
      if (reader.file_) {
        InputFile& m = *reader.file_;
        if (reader.pieces_) {
          m.close(reader.piecesTaken(), reader.takenAll_, sizeof reader.buffer_);
        } else {
          m.close(m.taken(reader.blockPos_), m.takenAll(), sizeof reader.buffer_);
        }
      }
      reader.pieces_ = nullptr;
      reader.piece_ = nullptr;
      reader.lexNext_ = reader.lexEnd_ = nullptr;
      reader.file_ = nullptr;
      reader.block_ = reader.buffer_;
      reader.blockPos_ = reader.blockCount_ = 0;
    }
  } finish{*this};
  if (input_ && file.open(input_)) file_ = &file;
  if (file_ && options.inputOpened) options.inputOpened();
#endif
  if (input_) {
    // Value texts never outgrow the input: one reservation avoids the copies of growth (the
    // slack covers the room asked past the last text).
    size_t size = 0;
#ifdef ZORV_FILE_INPUT
    if (file_) size = file.size();
#endif
    if (!size) {
      long pos = std::ftell(input_);
      if (pos >= 0 && std::fseek(input_, 0, SEEK_END) == 0) {
        long end = std::ftell(input_);
        std::fseek(input_, pos, SEEK_SET);
        if (end > pos) size = static_cast<size_t>(end - pos);
      }
    }
    // A folder or device can report any size: reserve only what the arena can ever hold.
    if (size && size <= UINT32_MAX) {
      const bool large = options.hugePages && size >= kLargeInput;
      bool inPieces = false;
#ifdef ZORV_FILE_INPUT
      const unsigned workers = options.lexers;
      inPieces = file_ && workers && size >= options.pieceInput && size < kMaxPieceInput;
#endif
      d.nodes.hugePages = d.lists.hugePages = large;
      // Lexed in pieces, the texts of each piece start at its offset in the arena, and the
      // lexers fault in just the pages that they fill.
      d.text.reserve(size + 64, large && !inPieces);
#ifdef ZORV_FILE_INPUT
      if (inPieces) {
        char* texts = const_cast<char*>(d.text.data());
        noHugePages(texts, d.text.capacity());
        unsigned char first[3] = {};
        const size_t firstSize = std::min(size, sizeof first);
        const bool mark = file.read(0, firstSize, first) && startsWithByteOrderMark(first, firstSize);
        const size_t begin = mark ? kByteOrderMark.size() : 0;
        lexers = std::make_unique<PieceLexers>(file, begin, texts, options.pieceBytes, workers);
        lexers->outOfMemoryAt = options.outOfMemoryAt;
        if (lexers->start()) {
          pieces_ = lexers.get();
        }
      }
#endif
    }
  }
  d.root = d.nodes.add();
  d.nodes[d.root].line = 1;
  current_ = d.root;
  element_ = 0;
  hint_ = 0;
  stack_.clear();
  if (!pieces_ && refill() && startsWithByteOrderMark(block_, blockCount_)) blockPos_ = kByteOrderMark.size();
  Token t = token();
  if (t != TOpenBrace) syntaxFatal(UnexpectedToken, "File missing open '{'");
  // Straight into the root (pool addresses are stable): a fatal error further on still leaves
  // the members read so far in the tree, to be released with their dots.
  parseObject(d.nodes[d.root].members, 1);
  complete_ = status == 0;
  if (file_ && file_->changed()) inputChanged();
  reportStop();
  return status;
}

// A parse that stops before the document's end keeps what it read and the run goes on, but the
// designer learns why and where.
void JReader::reportStop() {
  const char* message = nullptr;
  int32_t line = line_;
  switch (status) {
    case EndOfInput: message = "Unexpected end of file"; break;
    case UnexpectedToken: message = "Expected a member name"; break;
    case ColonMissing: message = "Expected ':' after member name"; break;
    case LineFeedInString:
      message = "String not closed before end of line";
      --line;  // the string's own line, before the line feed that stopped it
      break;
    default: return;
  }
  report(message, line, ProblemKind::ReadingStopped);
}

}  // namespace zorv
