// The reader over arbitrary bytes: parse, then walk the tree with the cursor, making every
// typed read on every member that the walk reaches. Aborts are the reader's way to stop (a
// syntax error, entering a scalar, reading past an array); anything else is a finding. The same
// bytes lexed in pieces on worker threads (as large files are) must give the same parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "json/EnumTables.hpp"
#include "json/JNode.hpp"
#include "json/JParser.hpp"
#include "json/JReader.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace {

using zorv::JNode;
using zorv::JParser;
using zorv::JReader;

// A wide object makes every lookup by name a scan; the walk reads the first members fully and
// only steps through the rest, so one input stays quick.
constexpr int kFullReads = 48;
constexpr int kMaxDepth = 200;

void typedReads(JReader& cursor, const std::string& name, zorv::fuzz::Choices& choices) {
  std::string s = "start";
  int32_t i = 7;
  uint32_t u = 7;
  int16_t s16 = 7;
  uint16_t u16 = 7;
  int8_t s8 = 7;
  uint8_t u8 = 7;
  int64_t i64 = 7;
  double d = 0;
  bool b = false;
  (void)cursor.getString(name);
  cursor.loadString(name, s);
  cursor.readString(name, s);
  (void)cursor.getInt(name);
  cursor.loadInt(name, i);
  cursor.readInt(name, i);
  cursor.readInt(name, u);
  cursor.readShort(name, s16);
  cursor.readShort(name, u16);
  cursor.readByte(name, s8);
  cursor.readByte(name, u8);
  cursor.readInt64(name, i64);
  (void)cursor.getDouble(name);
  cursor.loadDouble(name, d);
  cursor.loadBool(name, b);
  (void)cursor.getBool(name);
  cursor.loadBoolInt(name, i);
  cursor.loadBoolByte(name, u8);
  (void)cursor.getYesNo(name);
  cursor.loadEnum(name, i, zorv::DistanceNames);
  cursor.loadEnumByte(name, u8, zorv::CostFactorNames);
  // A lookup that misses, reported or silent.
  bool wasOptional = cursor.optional;
  cursor.optional = choices.flip();
  (void)cursor.getString(name + "?");
  cursor.optional = wasOptional;
}

void walk(JReader& cursor, const JNode& node, int depth, zorv::fuzz::Choices& choices) {
  if (depth > kMaxDepth || !node.members()) return;
  const zorv::JDocument& doc = cursor.doc();
  int seen = 0;
  for (zorv::NodeId m = doc.lists[node.members()].first; m; m = doc.nodes[m].next) {
    const JNode& member = doc.nodes[m];
    const std::string name(doc.nameOf(member));
    if (seen++ < kFullReads) typedReads(cursor, name, choices);
    if (name.empty()) continue;
    // A lookup finds the first member of a name; later ones of the same name are not reachable.
    if (cursor.findNth(name, 0) != &member) continue;
    if (member.members()) {
      cursor.enterObject(name);
      walk(cursor, member, depth + 1, choices);
      cursor.leave();
    } else if (member.elements()) {
      int count = 0;
      for (zorv::NodeId e = doc.lists[member.elements()].first; e; e = doc.nodes[e].next) ++count;
      int32_t values[8];
      // One more element than there are makes the reader abort.
      int wanted = choices.next() == 0x5A ? count + 1 : count;
      if (wanted >= 1) cursor.readIntArray(name, values, wanted < 8 ? wanted : 8);
      uint32_t flags = 0;
      uint8_t flags8 = 0;
      cursor.readFlagList(name, flags, zorv::PictureTypeNames);
      cursor.readFlagListByte(name, flags8, zorv::PictureTypeNames);
      cursor.enterList(name);
      zorv::NodeId e = 0;  // the element the cursor stands on, in step with nextElement
      for (;;) {
        cursor.optional = true;
        if (!cursor.nextElement()) break;
        e = e ? doc.nodes[e].next : doc.lists[member.elements()].first;
        (void)cursor.elementText();
        if (doc.nodes[e].members()) {
          cursor.enterElement();
          (void)cursor.elementLine();
          walk(cursor, doc.nodes[e], depth + 1, choices);
          cursor.leave();
        } else if (choices.next() == 0xAB) {
          cursor.enterElement();  // a scalar element: the reader aborts
        }
      }
      cursor.leave();
    }
  }
}

void dumpList(const zorv::JDocument& d, zorv::ListId id, std::string& out);

void dumpNode(const zorv::JDocument& d, const JNode& n, std::string& out) {
  out += '<';
  out += d.nameOf(n);
  out += '=';
  out += d.valueOf(n);
  out += '@' + std::to_string(n.line);
  if (n.members()) dumpList(d, n.members(), out);
  if (n.elements()) dumpList(d, n.elements(), out);
  out += '>';
}

void dumpList(const zorv::JDocument& d, zorv::ListId id, std::string& out) {
  const zorv::JNodeList& l = d.lists[id];
  out += '[' + std::to_string(l.line) + (l.namesMayRepeat ? "r" : "");
  for (zorv::NodeId n = l.first; n; n = d.nodes[n].next) dumpNode(d, d.nodes[n], out);
  out += ']';
}

// All that a parse shows but its console text (thrown away here).
std::string parseOutcome(std::FILE* input, const zorv::ParseOptions& options = zorv::ParseOptions()) {
  JParser reader(input, nullptr);
  std::string out;
  try {
    out = "status " + std::to_string(reader.parse(options));
  } catch (const zorv::ConversionAbort&) {
    out = "aborted " + std::to_string(reader.status());
  }
  out += " line " + std::to_string(reader.lineCounter()) + " " + reader.errorText() + "\n";
  if (reader.doc().root) dumpNode(reader.doc(), reader.doc().nodes[reader.doc().root], out);
  reader.release();
  return out;
}

void comparePieces(const uint8_t* data, size_t size) {
  std::FILE* stream = zorv::fuzz::openBytes(data, size);
  std::FILE* file = zorv::fuzz::openRegularFile(data, size);
  if (stream && file) {
    const std::string streamed = parseOutcome(stream);
    // A few pieces at most: every piece is a handover between threads.
    const size_t pieces = 1 + (size ? data[size / 2] % 8 : 0);
    zorv::ParseOptions options;
    options.pieceInput = 1;
    options.pieceBytes = 1 + size / pieces;
    options.lexers = 2;
    const std::string inPieces = parseOutcome(file, options);
    if (inPieces != streamed) std::abort();
  }
  if (stream) std::fclose(stream);
  if (file) std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorv::fuzz::quietConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  comparePieces(data, size);
  std::FILE* input = zorv::fuzz::openBytes(data, size);
  if (!input) return 0;
  zorv::OutputFile log;
  log.open("/dev/null", "JReaderErrors.txt", zorv::OutputFile::Mode::Text);
  {
    JParser reader(input, &log);
    bool parsed = true;
    try {
      reader.parse();
    } catch (const zorv::ConversionAbort&) {
      parsed = false;  // the driver stops here too
    }
    if (parsed) {
      zorv::fuzz::Choices choices(data, size);
      JReader cursor = reader.cursor();
      cursor.rewind();
      try {
        walk(cursor, cursor.doc().nodes[cursor.doc().root], 0, choices);
      } catch (const zorv::ConversionAbort&) {
      }
    }
    reader.release();
  }
  std::fclose(input);
  return 0;
}
