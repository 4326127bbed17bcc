#include "json/JReader.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "driver/Fatal.hpp"
#include "platform/Console.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
constexpr uint32_t kNoName = UINT32_MAX;
// Deeper input is refused rather than allowed to exhaust the stack.
constexpr int kMaxNesting = 1000;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n'; }

// Bytes that end a run of ordinary characters inside a quoted string.
struct StringStops {
  bool stop[256] = {};
  constexpr StringStops() : stop() {
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
    stop[static_cast<unsigned char>('\n')] = true;
  }
};
constexpr StringStops kStringStops;
bool isCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Document

JDocument::JDocument() { clear(); }

void JDocument::clear() {
  nodes.clear();
  lists.clear();
  nodes.add();  // index 0 means none
  lists.add();
  std::string().swap(text);
  nameIds.clear();
  names.assign(1, std::string());
  successors.assign(1, 0);
  root = 0;
}

uint32_t JDocument::internName(std::string_view name) {
  if (name.empty()) return 0;
  auto it = nameIds.find(name);
  if (it != nameIds.end()) return it->second;
  names.emplace_back(name);
  auto id = static_cast<uint32_t>(names.size() - 1);
  nameIds.emplace(names.back(), id);  // deque elements never move
  successors.push_back(0);
  return id;
}

uint32_t JDocument::lookupName(std::string_view name) const {
  if (name.empty()) return 0;
  auto it = nameIds.find(name);
  return it == nameIds.end() ? kNoName : it->second;
}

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
      stack_(other.stack_),
      isCopy_(true),
      line_(other.line_),
      errorLine_(other.errorLine_) {}

JReader::~JReader() = default;

void JReader::release() {
  if (isCopy_ || released_) return;
  released_ = true;
  // Count the lists of the tree, as releasing them one by one would.
  uint64_t lists = 0;
  std::vector<ListId> pending;
  if (doc_->root) {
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
  current_ = element_ = 0;
  stack_.clear();
}

// ---------------------------------------------------------------------------------------------
// Tokenizer

void JReader::setStatus(int s) {
  status = s;
  errorLine_ = line_;
}

int JReader::nextChar() {
  if (hasPushback_) {
    hasPushback_ = false;
    return pushback_;
  }
  if (blockPos_ == blockCount_) {
    blockPos_ = 0;
    blockCount_ = input_ ? std::fread(block_, 1, sizeof block_, input_) : 0;
    if (blockCount_ == 0) {
      setStatus(EndOfInput);
      return -1;
    }
  }
  int c = block_[blockPos_++];
  if (c == '\n' && line_ < INT32_MAX) {  // past 2^31 lines the counter stays put
    ++line_;
    if (line_ % 1000 == 0) consolePrintf("%d lines\n", line_);
  }
  return c;
}

JReader::Token JReader::nextToken() {
  int c;
  do {
    // Indentation runs are long: skip blanks inside the block without the per-character path.
    if (!hasPushback_) {
      while (blockPos_ < blockCount_ && (block_[blockPos_] == ' ' || block_[blockPos_] == '\t')) ++blockPos_;
    }
    c = nextChar();
    if (status) return TNone;
  } while (isSpace(c));

  switch (c) {
    case '[': return TOpenBracket;
    case ']': return TCloseBracket;
    case '{': return TOpenBrace;
    case '}': return TCloseBrace;
    case ':': return TColon;
    case ',': return TComma;
    case '"':
      token_.clear();
      for (;;) {
        if (!hasPushback_) {
          // Ordinary characters are copied a run at a time.
          size_t run = blockPos_;
          while (run < blockCount_ && !kStringStops.stop[block_[run]]) ++run;
          token_.append(reinterpret_cast<const char*>(block_ + blockPos_), run - blockPos_);
          blockPos_ = run;
        }
        c = nextChar();
        if (status) return TNone;
        if (c == '\n') {
          setStatus(LineFeedInString);
          return TNone;
        }
        if (c == '\\') {
          c = nextChar();
          if (status) return TNone;
        } else if (c == '"') {
          return TValue;
        }
        token_.push_back(static_cast<char>(c));
      }
    default:
      break;
  }

  token_.clear();
  for (;;) {
    if (c == '\\') {
      c = nextChar();
      if (status) return TNone;
    }
    token_.push_back(static_cast<char>(c));
    c = nextChar();
    if (status) return TNone;
    if (c == ']' || c == '}' || c == ':' || c == ',') {
      hasPushback_ = true;
      pushback_ = c;
      return TValue;
    }
    if (isSpace(c)) return TValue;
  }
}

void JReader::syntaxFatal(int newStatus, const char* text) {
  setStatus(newStatus);
  errorText = text;
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, line_);
  throw ConversionAbort{};
}

void JReader::cursorFatal(int newStatus, const char* text) {
  setStatus(newStatus);
  errorText = text;
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, reportLine());
  throw ConversionAbort{};
}

// ---------------------------------------------------------------------------------------------
// Parser

bool JReader::parseValue(Token t, JNode& node, int depth) {
  if (t == TValue) {
    JDocument& d = docMut();
    if (d.text.size() + token_.size() > UINT32_MAX) syntaxFatal(UnexpectedToken, "Input too large");
    node.valueOff = static_cast<uint32_t>(d.text.size());
    node.valueLen = static_cast<uint32_t>(token_.size());
    d.text.append(token_);
  } else if (t == TOpenBrace) {
    parseObject(node.members, depth + 1);
  } else if (t == TOpenBracket) {
    parseArray(node.elements, depth + 1);
  }
  return status == 0;
}

namespace {
ListId newList(JDocument& d, int32_t line) {
  ListId id = d.lists.add();
  d.lists[id] = JNodeList{0, 0, line};
  return id;
}

void appendNode(JDocument& d, ListId list, const JNode& node) {
  NodeId id = d.nodes.add();
  d.nodes[id] = node;
  JNodeList& l = d.lists[list];
  if (l.last) {
    d.nodes[l.last].next = id;
  } else {
    l.first = id;
  }
  l.last = id;
}
}  // namespace

void JReader::parseObject(ListId& slot, int depth) {
  if (slot) fatalError("Internal Import Level error");
  if (depth > kMaxNesting) syntaxFatal(UnexpectedToken, "Nesting too deep");
  JDocument& d = docMut();
  const ListId list = newList(d, line_);
  slot = list;
  uint32_t previousName = 0;
  Token t = nextToken();
  if (status) return;
  for (;;) {
    if (t == TCloseBrace) return;
    if (t != TValue) {
      setStatus(UnexpectedToken);
      return;
    }
    JNode member;
    // Sibling names repeat in the same order from object to object: try the name that followed
    // the previous one last time before hashing.
    uint32_t predicted = d.successor(previousName);
    if (predicted != 0 && d.names[predicted] == token_) {
      member.name = predicted;
    } else {
      member.name = d.internName(token_);
      d.setSuccessor(previousName, member.name);
    }
    previousName = member.name;
    t = nextToken();
    if (status) return;
    if (t != TColon) {
      setStatus(ColonMissing);
      return;
    }
    t = nextToken();
    if (status) return;
    if (!parseValue(t, member, depth)) return;
    member.line = line_;
    appendNode(d, list, member);
    t = nextToken();
    if (status) return;
    if (t == TComma) {
      t = nextToken();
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
  Token t = nextToken();
  if (status) return;
  for (;;) {
    if (t == TCloseBracket) return;
    JNode element;
    if (!parseValue(t, element, depth)) return;
    element.line = line_;
    appendNode(d, list, element);
    t = nextToken();
    if (status) return;
    if (t == TComma) {
      t = nextToken();
      if (status) return;
      continue;
    }
    if (t == TCloseBracket) return;
    syntaxFatal(UnexpectedToken, "Array not properly terminated");
  }
}

int JReader::parse() {
  hasPushback_ = false;
  line_ = 1;
  blockPos_ = blockCount_ = 0;
  status = 0;
  JDocument& d = docMut();
  d.clear();
  if (input_) {
    // Value texts never outgrow the input: one reservation avoids the copies of growth.
    long pos = std::ftell(input_);
    if (pos >= 0 && std::fseek(input_, 0, SEEK_END) == 0) {
      long end = std::ftell(input_);
      std::fseek(input_, pos, SEEK_SET);
      // A folder or device can report any size: reserve only what the arena can ever hold.
      if (end > pos && static_cast<uint64_t>(end - pos) <= UINT32_MAX) {
        d.text.reserve(static_cast<size_t>(end - pos));
      }
    }
  }
  d.root = d.nodes.add();
  d.nodes[d.root].line = 1;
  current_ = d.root;
  element_ = 0;
  stack_.clear();
  Token t = nextToken();
  if (t != TOpenBrace) syntaxFatal(UnexpectedToken, "File missing open '{'");
  // Straight into the root (pool addresses are stable): a fatal error further on still leaves
  // the members read so far in the tree, to be released with their dots.
  parseObject(d.nodes[d.root].members, 1);
  return status;
}

// ---------------------------------------------------------------------------------------------
// Cursor

void JReader::rewind() {
  current_ = doc_->root;
  element_ = 0;
}

int32_t JReader::reportLine() const {
  const JNode& cur = node(current_);
  if (cur.members) return doc_->lists[cur.members].line;
  if (cur.elements) return doc_->lists[cur.elements].line;
  return cur.line;
}

void JReader::reportError(std::string_view message) {
  std::string text(message);
  text += '\n';
  text += format("   Error occurred at line number %d\n\n", reportLine());
  consolePrint(text);
  if (errorLog_) errorLog_->write(text);
}

NodeId JReader::findId(std::string_view name) {
  const JNode& cur = node(current_);
  if (cur.members) {
    uint32_t id = doc_->lookupName(name);
    if (id != kNoName) {
      for (NodeId n = doc_->lists[cur.members].first; n; n = node(n).next) {
        if (node(n).name == id) return n;
      }
    }
  }
  if (!optional) reportError("Cannot find data named " + std::string(name));
  return 0;
}

const JNode* JReader::find(std::string_view name) {
  NodeId n = findId(name);
  return n ? &node(n) : nullptr;
}

const JNode* JReader::findNth(std::string_view name, int n) const {
  const JNode& cur = node(current_);
  if (!cur.members) return nullptr;
  uint32_t id = doc_->lookupName(name);
  if (id == kNoName) return nullptr;
  for (NodeId m = doc_->lists[cur.members].first; m; m = node(m).next) {
    if (node(m).name == id && n-- == 0) return &node(m);
  }
  return nullptr;
}

void JReader::enterNode(NodeId id, bool asArray) {
  const JNode& n = node(id);
  if (asArray) {
    if (!n.elements) cursorFatal(ArrayExpected, "Expected an open Bracket");
  } else if (!n.members) {
    cursorFatal(ObjectExpected, "Expected an open Brace");
  }
  stack_.push_back(current_);
  current_ = id;
  if (asArray) element_ = 0;
}

bool JReader::enterObject(std::string_view name) {
  NodeId n = findId(name);
  if (!n) return false;
  enterNode(n, false);
  return true;
}

bool JReader::enterList(std::string_view name) {
  NodeId n = findId(name);
  if (!n) return false;
  enterNode(n, true);
  return true;
}

bool JReader::nextElement() {
  if (!element_) {
    const JNode& cur = node(current_);
    element_ = cur.elements ? doc_->lists[cur.elements].first : 0;
  } else {
    element_ = node(element_).next;
  }
  if (element_) return true;
  if (optional) return false;
  throw ConversionAbort{};
}

void JReader::enterElement() {
  if (!element_) cursorFatal(ObjectExpected, "Expected an open Brace");
  enterNode(element_, false);
}

void JReader::leave() {
  if (stack_.empty()) fatalError("Import Internal Error");
  element_ = current_;
  current_ = stack_.back();
  stack_.pop_back();
}

int32_t JReader::elementLine() const {
  if (!element_) return 0;
  const JNode& e = node(element_);
  return e.members ? doc_->lists[e.members].line : e.line;
}

std::string_view JReader::elementText() const {
  return element_ ? doc_->valueOf(node(element_)) : std::string_view();
}

// ---------------------------------------------------------------------------------------------
// Numbers

int64_t JReader::leadingInt64(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t v = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    auto digit = static_cast<uint64_t>(text[i] - '0');
    if (saturated || v > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    v = v * 10 + digit;
  }
  if (saturated) v = limit;
  if (negative) return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v);
  return static_cast<int64_t>(v);
}

double JReader::leadingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

namespace {
int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Typed reads

std::string JReader::getString(std::string_view name) {
  const JNode* n = find(name);
  return n ? std::string(textOf(n)) : std::string();
}

bool JReader::loadString(std::string_view name, std::string& out) {
  const JNode* n = find(name);
  out = n ? std::string(textOf(n)) : std::string();
  return n != nullptr;
}

bool JReader::readString(std::string_view name, std::string& out) {
  const JNode* n = find(name);
  if (n) out = std::string(textOf(n));
  return n != nullptr;
}

int32_t JReader::getInt(std::string_view name) {
  const JNode* n = find(name);
  return n ? low32(leadingInt64(textOf(n))) : 0;
}

bool JReader::loadInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  out = n ? low32(leadingInt64(textOf(n))) : 0;
  return n != nullptr;
}

bool JReader::readInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  if (n) out = low32(leadingInt64(textOf(n)));
  return n != nullptr;
}

bool JReader::readInt(std::string_view name, uint32_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint32_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readShort(std::string_view name, int16_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(leadingInt64(textOf(n)))));
  return n != nullptr;
}

bool JReader::readShort(std::string_view name, uint16_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint16_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readByte(std::string_view name, int8_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(leadingInt64(textOf(n)))));
  return n != nullptr;
}

bool JReader::readByte(std::string_view name, uint8_t& out) {
  const JNode* n = find(name);
  if (n) out = static_cast<uint8_t>(static_cast<uint64_t>(leadingInt64(textOf(n))));
  return n != nullptr;
}

bool JReader::readInt64(std::string_view name, int64_t& out) {
  const JNode* n = find(name);
  if (n) out = leadingInt64(textOf(n));
  return n != nullptr;
}

double JReader::getDouble(std::string_view name) {
  const JNode* n = find(name);
  return n ? leadingDouble(textOf(n)) : 0.0;
}

bool JReader::loadDouble(std::string_view name, double& out) {
  const JNode* n = find(name);
  out = n ? leadingDouble(textOf(n)) : 0.0;
  return n != nullptr;
}

bool JReader::loadBool(std::string_view name, bool& out) {
  const JNode* n = find(name);
  if (!n) {
    out = false;
    return false;
  }
  std::string_view t = textOf(n);
  if (t == "false") {
    out = false;
  } else if (t == "true") {
    out = true;
  } else {
    out = low32(leadingInt64(t)) != 0;
  }
  return true;
}

bool JReader::getBool(std::string_view name) {
  bool v = false;
  loadBool(name, v);
  return v;
}

bool JReader::loadBoolInt(std::string_view name, int32_t& out) {
  const JNode* n = find(name);
  if (!n) {
    out = 0;
    return false;
  }
  std::string_view t = textOf(n);
  out = (t == "false" || t == "0" || t.empty()) ? 0 : 1;
  return true;
}

bool JReader::loadBoolByte(std::string_view name, uint8_t& out) {
  const JNode* n = find(name);
  if (!n) {
    out = 0;
    return false;
  }
  std::string_view t = textOf(n);
  out = (t == "true" || t == "1") ? 1 : 0;
  return true;
}

std::string JReader::getYesNo(std::string_view name) {
  const JNode* n = find(name);
  return n && textOf(n) == "1" ? "yes" : "no";
}

bool JReader::readIntArray(std::string_view name, int32_t* out, int n) {
  const JNode* array = find(name);
  if (!array) return false;
  NodeId e = array->elements ? doc_->lists[array->elements].first : 0;
  for (int i = 0; i < n; ++i) {
    if (!e) cursorFatal(TooFewElements, "Too few emements in array");
    std::string_view t = textOf(&node(e));
    uint32_t value = 0;
    bool negative = false;
    for (char c : t) {
      if (c == ',') break;
      if (c == '-') {
        negative = !negative;
      } else {
        value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
      }
    }
    out[i] = static_cast<int32_t>(negative ? 0u - value : value);
    e = node(e).next;
  }
  return true;
}

bool JReader::loadEnum(std::string_view name, int32_t& out, int count, const std::string_view* names) {
  const JNode* n = find(name);
  out = 0;
  if (!n) return false;
  std::string_view t = textOf(n);
  for (int i = 0; i < count; ++i) {
    if (names[i] == t) {
      out = i;
      return true;
    }
  }
  return false;
}

bool JReader::loadEnumByte(std::string_view name, uint8_t& out, int count, const std::string_view* names) {
  int32_t v = 0;
  bool found = loadEnum(name, v, count, names);
  out = static_cast<uint8_t>(v);
  return found;
}

bool JReader::readFlagList(std::string_view name, uint32_t& out, int count, const std::string_view* names) {
  out = 0;
  if (!enterList(name)) return false;
  for (;;) {
    optional = true;
    if (!nextElement()) break;
    std::string_view t = elementText();
    for (int i = 0; i < count && i < 32; ++i) {
      if (names[i] == t) {
        out |= 1u << i;
        break;
      }
    }
  }
  leave();
  return true;
}

bool JReader::readFlagListByte(std::string_view name, uint8_t& out, int count, const std::string_view* names) {
  uint32_t bits = 0;
  bool found = readFlagList(name, bits, count, names);
  out = static_cast<uint8_t>(bits);
  return found;
}

bool JReader::readHexBlob(std::string_view name, std::string& out) {
  (void)name;
  (void)out;
  notImplemented(15037);
}

}  // namespace zorv
