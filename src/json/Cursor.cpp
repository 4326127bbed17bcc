/*
 * Walks a parsed JSON document as a cursor and turns its texts into typed values. The position is
 * the current node, the element reached in a list, a stack of nodes to go back to and a hint at
 * the last member found. Entering a node pushes the current one and leave pops it, so the calls
 * must pair up. The typed reads go through find, which moves the hint, records use in the marks if
 * there are any, and reports a missing name unless optional is set.
 */
#include "json/JReader.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "json/Phrases.hpp"
#include "json/TextScans.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {
using textscan::sameText;

bool isCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first member named id from `from` on, before `end` (0: to the list's end); 0 for none.
NodeId memberNamed(ChunkPool<JNode>::Walker& nodes, uint32_t id, NodeId from, NodeId end) {
  for (NodeId n = from; n && n != end;) {
    const JNode& member = nodes[n];
    if (member.name == id) return n;
    n = member.next;
  }
  return 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Cursor

JReader::JReader(const JDocument& doc, OutputFile* errorLog, UseMarks* marks)
    : doc_(&doc), names_(&doc.names), errorLog_(errorLog), marks_(marks), current_(doc.root) {}

JReader::JReader(const JReader& other)
    : doc_(other.doc_),
      names_(other.names_),
      errorLog_(other.errorLog_),
      marks_(other.marks_),
      current_(other.current_),
      element_(other.element_),
      hint_(other.hint_),
      stack_(other.stack_) {}

// Gives a separate cursor standing inside node id and leaves this one where it is. enterNode
// pushes the 0 set as current_, and leave treats a return to 0 as fatal. names must outlive the
// new cursor, which keeps just its address.
JReader JReader::enteredAt(NodeId id, bool asArray, const NameTable& names) const {
  JReader cursor(*this);
  cursor.names_ = &names;
  cursor.current_ = 0;  // no parent: node 0 has no members and cannot be left to
  cursor.element_ = id;  // as the walk over the parent's elements leaves it; an array clears it
  cursor.hint_ = 0;
  cursor.stack_.clear();
  cursor.enterNode(id, asArray);
  return cursor;
}

// Does not return: it records the status and text, reports the problem with its line, then throws
// ConversionAbort. Callers rely on this and go on as if their check had passed.
void JReader::cursorFatal(int newStatus, const char* text) {
  status = newStatus;
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, reportLine(), text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, reportLine());
  throw ConversionAbort{};
}

void JReader::rewind() {
  // A cursor given other names reads a tree still being built, whose root is not final.
  if (names_ != &doc_->names) fatalError("Import Internal Error");
  current_ = doc_->root;
  element_ = 0;
  hint_ = 0;
}

int32_t JReader::reportLine() const {
  const JNode& cur = node(current_);
  if (cur.members()) return doc_->lists[cur.members()].line;
  if (cur.elements()) return doc_->lists[cur.elements()].line;
  return cur.line;
}

void JReader::reportError(std::string_view message, ProblemKind kind) { report(message, reportLine(), kind); }

void JReader::report(std::string_view message, int32_t line, ProblemKind kind) {
  std::string text(message);
  text += '\n';
  text += format("   Error occurred at line number %d\n\n", line);
  consoleProblem(Problem{kind, line, std::string(message)}, text, errorLog_);
}

// Moves neither hint_ nor the marks; callers do that from at. In a list of a, b, c and d with b
// found last, asking for c is settled by one comparison, while asking for a fails the guess and
// goes to search.
const JNode* JReader::lookup(std::string_view name, NodeId after, NodeId& at) const {
  auto nodes = doc_->nodes.walker();
  const JNode& cur = nodes[current_];
  if (!cur.members()) return nullptr;
  const JNodeList& list = doc_->lists[cur.members()];
  // Converters mostly ask for the members in file order: without repeated names the only
  // match is most often the member after the last one found.
  const NodeId guess = list.namesMayRepeat ? 0 : after ? nodes[after].next : list.first;
  if (guess) {
    const JNode& member = nodes[guess];
    if (sameText(nameOf(member), name)) return &nodes[at = guess];
  }
  return search(name, list, guess, at);
}

const JNode* JReader::search(std::string_view name, const JNodeList& list, NodeId guess, NodeId& at) const {
  // A name absent from the name table belongs to no member, so the walk can be skipped; otherwise
  // ids are compared instead of texts.
  const uint32_t id = names_->find(name);
  if (id == NameTable::kNone) return nullptr;
  // It is looked for after the guess, then before it.
  auto nodes = doc_->nodes.walker();
  at = memberNamed(nodes, id, guess ? nodes[guess].next : list.first, 0);
  if (!at && guess) at = memberNamed(nodes, id, list.first, guess);
  return at ? &nodes[at] : nullptr;
}

// hint_ changes on a hit alone, and enterObject and enterList depend on it naming the member just
// found.
const JNode* JReader::find(std::string_view name) {
  NodeId at = 0;
  if (const JNode* member = lookup(name, hint_, at)) {
    hint_ = at;
    if (marks_) marks_->found(current_, at);
    return member;
  }
  missed(name);
  return nullptr;
}

void JReader::missed(std::string_view name) {
  if (marks_) marks_->missed(current_, name);
  if (!optional) reportError("Cannot find data named " + std::string(name), ProblemKind::MissingData);
}

// n counts matches from 0, so 2 asks for the third member with that name. Unlike find it leaves
// hint_ alone and reports nothing on a miss, so a caller can count up until null comes back.
const JNode* JReader::findNth(std::string_view name, int n) const {
  NodeId at = 0;
  const JNode* member = nullptr;
  if (n == 0) {
    member = lookup(name, hint_, at);
  } else if (const JNode& cur = node(current_); cur.members()) {
    const uint32_t id = names_->find(name);
    auto nodes = doc_->nodes.walker();
    for (NodeId m = id == NameTable::kNone ? 0 : doc_->lists[cur.members()].first; m; m = nodes[m].next) {
      if (nodes[m].name == id && n-- == 0) {
        member = &nodes[at = m];
        break;
      }
    }
  }
  if (member && marks_) marks_->found(current_, at);
  return member;
}

void JReader::useWhole() {
  if (marks_) marks_->whole(current_);
}

void JReader::enterNode(NodeId id, bool asArray) {
  const JNode& n = node(id);
  if (asArray) {
    if (!n.elements()) cursorFatal(ParseStatus::ArrayExpected, "Expected an open Bracket");
  } else if (!n.members()) {
    cursorFatal(ParseStatus::ObjectExpected, "Expected an open Brace");
  }
  stack_.push_back(current_);
  current_ = id;
  hint_ = 0;
  if (asArray) element_ = 0;
}

bool JReader::enterObject(std::string_view name) {
  if (!find(name)) return false;
  enterNode(hint_, false);  // what find found
  return true;
}

bool JReader::enterList(std::string_view name) {
  if (!find(name)) return false;
  enterNode(hint_, true);
  return true;
}

// After the last element element_ is 0 again, so a further call would start over at the first.
// Running out gives false just when optional is set; otherwise it throws ConversionAbort without a
// message.
bool JReader::nextElement() {
  if (!element_) {
    const JNode& cur = node(current_);
    element_ = cur.elements() ? doc_->lists[cur.elements()].first : 0;
  } else {
    element_ = node(element_).next;
  }
  if (element_) return true;
  if (optional) return false;
  throw ConversionAbort{};
}

void JReader::enterElement() {
  if (!element_) cursorFatal(ParseStatus::ObjectExpected, "Expected an open Brace");
  enterNode(element_, false);
}

void JReader::leave() {
  if (stack_.empty()) fatalError("Import Internal Error");
  // The node being left becomes the current element, so after enterElement and leave on the second
  // element, nextElement goes on to the third.
  element_ = current_;
  current_ = stack_.back();
  hint_ = 0;
  stack_.pop_back();
  if (!current_) fatalError("Import Internal Error");  // the node a watched cursor started at
}

int32_t JReader::elementLine() const {
  if (!element_) return 0;
  const JNode& e = node(element_);
  return e.members() ? doc_->lists[e.members()].line : e.line;
}

std::string_view JReader::elementText() const {
  return element_ ? doc_->valueOf(node(element_)) : std::string_view();
}

// ---------------------------------------------------------------------------------------------
// Numbers

int64_t JReader::leadingInt64(std::string_view text) {
  // Most texts are a few digits alone, far from saturating.
  if (!text.empty() && text.size() <= 18) {
    // Eighteen digits are at most 999999999999999999, below the int64_t limit of about 9.2e18, so
    // this loop needs no overflow check. A sign, blank or other character stops it and sends the
    // text to the full scan below.
    uint64_t v = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (digit > 9) break;
      v = v * 10 + digit;
    }
    if (i == text.size()) return static_cast<int64_t>(v);
  }
  size_t i = 0;
  while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t v = 0;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    auto digit = static_cast<uint64_t>(text[i] - '0');
    // Tests before multiplying whether v * 10 + digit would pass the limit. For a positive number
    // with v at 922337203685477580, a 7 still fits while an 8 saturates, and later digits are
    // skipped.
    if (saturated || v > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    v = v * 10 + digit;
  }
  if (saturated) v = limit;
  // The magnitude of INT64_MIN does not fit a positive int64_t, so that value is returned directly
  // instead of being negated.
  if (negative) return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v);
  return static_cast<int64_t>(v);
}

// Scans a plain decimal number itself and hands strtod just that piece, so hexadecimal, "inf" and
// "nan" forms are not taken: "0x1F" gives 0. The copy also supplies the terminating null that a
// string_view may lack.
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
    // The exponent counts only with a digit after it: "2.5e3" gives 2500, while "2.5e" and "2.5e+"
    // give 2.5.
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


// ---------------------------------------------------------------------------------------------
// Typed reads

std::string JReader::getString(std::string_view name) {
  const JNode* n = find(name);
  return n ? std::string(textOf(n)) : std::string();
}

// Clears out on a miss, where readString keeps the caller's value and so preserves defaults.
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

double JReader::getDouble(std::string_view name) {
  const JNode* n = find(name);
  return n ? leadingDouble(textOf(n)) : 0.0;
}

bool JReader::loadDouble(std::string_view name, double& out) {
  const JNode* n = find(name);
  out = n ? leadingDouble(textOf(n)) : 0.0;
  return n != nullptr;
}

// The three flag readers treat odd texts differently: "2" is true here and in loadBoolInt but
// false in loadBoolByte, and "yes" is true in loadBoolInt alone.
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
    out = lowBits<int32_t>(leadingInt64(t)) != 0;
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

// Needs at least n elements: too few is fatal, extra ones are ignored. Each text is read up to a
// comma and its digits are gathered unsigned, so oversized values wrap: "12,5" gives 12 and "-7"
// gives -7.
bool JReader::readIntArray(std::string_view name, int32_t* out, int n) {
  const JNode* array = find(name);
  if (!array) return false;
  NodeId e = array->elements() ? doc_->lists[array->elements()].first : 0;
  for (int i = 0; i < n; ++i) {
    if (!e) cursorFatal(ParseStatus::TooFewElements, "Too few emements in array");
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

// False covers both a missing member and a text outside names; out is 0 either way, the same as
// for the first name.
bool JReader::loadEnum(std::string_view name, int32_t& out, int count, const std::string_view* names) {
  const JNode* n = find(name);
  out = 0;
  if (!n) return false;
  const int i = nameIndex(names, count, textOf(n));
  if (i < 0) return false;
  out = i;
  return true;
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
    // Lets the end of the list come back as false instead of an exception.
    optional = true;
    if (!nextElement()) break;
    // Names past the 32nd are not searched, as they have no bit in the result. The third name
    // gives 1u << 2, which is 4, and unknown texts add nothing.
    const int i = nameIndex(names, std::min(count, 32), elementText());
    if (i >= 0) out |= 1u << i;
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
