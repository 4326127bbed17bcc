// The reader takes a regular file by position (in windows or in pieces) and any other stream in
// blocks: both must give the same tree, status, console text, release dots and stream position
// afterwards.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "json/LexPiece.hpp"
#include "json/PieceLexers.hpp"
#include "json/StreamTokens.hpp"
#include "platform/Fatal.hpp"
#include "TestSupport.hpp"

#ifndef _WIN32

namespace zorv::test {
namespace {

using namespace std::string_literals;

void dumpList(const JDocument& d, ListId id, std::string& out);

void dumpNode(const JDocument& d, const JNode& n, std::string& out) {
  out += "<" + std::string(d.nameOf(n)) + "=" + std::string(d.valueOf(n)) + "@" + std::to_string(n.line);
  if (n.members()) dumpList(d, n.members(), out);
  if (n.elements()) dumpList(d, n.elements(), out);
  out += ">";
}

void dumpList(const JDocument& d, ListId id, std::string& out) {
  const JNodeList& l = d.lists[id];
  out += "[" + std::to_string(l.line) + (l.namesMayRepeat ? "r" : "");
  for (NodeId n = l.first; n; n = d.nodes[n].next) dumpNode(d, d.nodes[n], out);
  out += "]";
}

// All that a parse of one stream shows.
struct Outcome {
  int status = -1;
  bool aborted = false;
  std::string errorText;
  std::string console;  // progress lines and fatal reports
  std::string tree;
  std::string released;  // the dots
  long position = -1;    // of the stream afterwards
  bool atEnd = false;

  bool operator==(const Outcome& o) const {
    return status == o.status && aborted == o.aborted && errorText == o.errorText && console == o.console &&
           tree == o.tree && released == o.released && position == o.position && atEnd == o.atEnd;
  }
};

Outcome parseStream(std::FILE* in, const ParseOptions& options = ParseOptions()) {
  Outcome o;
  JParser reader(in, nullptr);
  ConsoleCapture capture;
  try {
    o.status = reader.parse(options);
  } catch (const ConversionAbort&) {
    o.aborted = true;
    o.status = reader.status();
  }
  o.console = capture.takeConsole();
  o.errorText = reader.errorText();
  if (reader.doc().root) dumpNode(reader.doc(), reader.doc().nodes[reader.doc().root], o.tree);
  o.position = std::ftell(in);
  o.atEnd = std::feof(in) != 0;
  reader.release();
  o.released = capture.takeConsole();
  return o;
}

// Through a regular file, as the driver opens it: one character read and given back.
Outcome parseFile(const std::string& json, const ParseOptions& options) {
  ScratchDir dir;
  writeFile(dir.file("in.json"), json);
  std::FILE* in = std::fopen(dir.file("in.json").c_str(), "rb");
  EXPECT_NE(in, nullptr);
  if (!in) return {};
  const int c = std::fgetc(in);
  if (c != EOF) std::ungetc(c, in);
  Outcome o = parseStream(in, options);
  std::fclose(in);
  return o;
}

// Through a stream in memory, which is read in blocks.
Outcome parseMemory(std::string json) {
  std::FILE* in = fmemopen(json.data(), json.size(), "rb");
  EXPECT_NE(in, nullptr);
  if (!in) return {};
  Outcome o = parseStream(in);
  std::fclose(in);
  return o;
}

std::string expectSame(const std::string& json, const ParseOptions& options) {
  const Outcome file = parseFile(json, options);
  const Outcome memory = parseMemory(json);
  EXPECT_TRUE(file == memory) << "status " << file.status << "/" << memory.status << " console [" << file.console
                              << "]/[" << memory.console << "] position " << file.position << "/" << memory.position
                              << " at end " << file.atEnd << "/" << memory.atEnd << "\n"
                              << file.tree.substr(0, 300) << "\n"
                              << memory.tree.substr(0, 300);
  return file.tree;
}

// A document of exactly size bytes: a string member pads it and tail ends it.
std::string sized(size_t size, const std::string& tail) {
  std::string json = "{\"pad\":\"";
  json += std::string(size - json.size() - 2 - tail.size(), 'p');
  json += "\",";
  return json + tail;
}

// Regular files lexed in pieces of that many bytes by that many threads, or never (no workers).
ParseOptions inPieces(size_t pieceBytes, unsigned workers) {
  ParseOptions options;
  options.pieceInput = workers ? 1 : SIZE_MAX;
  options.pieceBytes = pieceBytes;
  options.lexers = workers;
  return options;
}

// Lexed as the largest inputs are, whatever the input's size: in larger pieces, the tree's next
// chunks made ahead of the reader by the lexers.
ParseOptions asLarge(ParseOptions options) {
  options.largePieceInput = 0;
  return options;
}

// Syntax at the edges of the tokenizer: escapes, line feeds in and after tokens, bare words,
// errors and the end of input inside a token.
std::vector<std::string> trickyCases() {
  std::string lines = "{\"a\":[\n";
  for (int i = 0; i < 2100; ++i) lines += "  " + std::to_string(i) + ",\n";
  lines += "]}";
  return {
      "{}",
      "{\"a\":1}  trailing text",
      "{\"q\":\"say \\\"hi\\\"\", \"n\":\"a\\nb\", \"w\":ab\"c{[, \"e\":\\,x\\\ny, \"t\":\t-5\t}",
      "{\"a\":[1,2,],\"b\":{\"c\":\"x\",},\"d\":[],\"e\":{}}",
      "{\"nul\":\"a\0b\",\"cr\":x\ry,\"bare\":\0}"s,
      "{\r\n\"a\":1\r\n}",
      "{\r\n\t\"a\": x\r\n,\"b\":y\rz\r\r\n,\"c\":\"s\r\"\r\n,\"d\":w\\\r\n}\r\n",
      "\xEF\xBB\xBF{\"a\":1}",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "{\r\t\"a\": 1,\r\t\"b\": 2\r}",
      "{\"a\":x\r",
      "{\"a\":1,\r",
      // A carriage return as the last byte of a 1000-byte block, before a line feed or not.
      sized(1000, "\"w\":\r") + "\n1}",
      sized(1000, "\"w\":1\r") + "\n}",
      sized(1000, "\"w\":1\r") + "}",
      sized(1000, "\"w\":\r") + "x}",
      sized(1000, "\"w\":1,\r") + "\r\n}",
      "{\"a\" 1}",
      "{\"a\":\"x\ny\"}",
      "{:}",
      "{\"a\":\"x\",\"b\":1",
      "{\"a\":\"unterminated",
      "{\"a\":bare",
      "{\"a\":bare ",
      "{\"a\":\"escape at the end\\",
      "{\"a\":bare\\",
      "{\"k\":1,\"k\":{\"k\":2},\"j\":[{\"k\":3}]}",
      "[1]",
      "{\n\"a\":1\n\"b\":2}",
      "{\"a\":[1\n 2]}",
      // Runs of plain members and elements: blanks and line feeds around every separator, bare
      // words ended each way, and the ends that a run leaves to the tokens.
      "{\"a\" : 1 ,\"b\"\n:\n\"x\"\n,\n\"c\": y\t,\"d\":z\n,\"e\":[1 ,2\n,\"3\" ,four\t]\n,\"f\":v }",
      "{\"a\":1]", "{\"a\":[1}", "{\"a\":b:c}", "{\"a\":\"b\" \"c\"}", "{\"a\":[1,{\"b\":2},[3],4]}",
      // A name that followed the same one before, whose text holds what ends a name in the block.
      "{\"a\":[{\"x\\\"y\":1,\"z\":2},{\"x\"y\":1}]}", "{\"a\":[{\"x\\\\\":1},{\"x\\\":2}]}",
      "{\"a\":[{\"p\\\nq\":1},{\"p\nq\":1}]}",
      "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
      lines,
      // Files of a whole number of pages whose last byte ends a token or falls inside one.
      sized(4096, "\"s\":\"abc"),
      sized(4096, "\"w\":abc"),
      sized(4096, "\"w\":abc}"),
      sized(4096, "\"w\":\"abc\"}"),
      sized(4096, "\"w\":\"abc\"   "),
      sized(8192, "\"name\""),
      sized(8192, "\"e\":\"ab\\"),
  };
}

// Records whose names and line breaks mostly repeat and sometimes differ by a byte, over many
// blocks.
std::string resemblingRecords() {
  const char* names[] = {"wall_north_blockage", "wall_north_blockagf", "wall_nort", "wall_north", "x", "", "a\\\"b"};
  const char* breaks[] = {"\n\t\t", "\n\t\t", "\n\t\t\t", "\n        ", "\r\n\t\t", " ", ""};
  std::mt19937 random(20261226);
  std::string json = "{\"r\":[";
  for (int i = 0; i < 300; ++i) {
    json += "{";
    for (int k = 0; k < 4; ++k) {
      json += breaks[random() % 7];
      json += "\"" + std::string(names[random() % 7]) + "\": " + (k % 2 ? "\"v\"" : std::to_string(i)) + ",";
    }
    json += breaks[random() % 7] + std::string("\"z\":0},");
  }
  return json + "0]}";
}

TEST(JReaderInput, FileAndStreamAgree) {
  for (const std::string& json : trickyCases()) {
    SCOPED_TRACE(json.substr(0, 60));
    expectSame(json, inPieces(0, 0));
  }
}

// Cuts fall after line feeds that no backslash escapes, where the tokenizer stands between two
// tokens; pieces down to a byte, lexed side by side, give what the stream gives.
TEST(JReaderInput, PiecesAndStreamAgree) {
  std::vector<std::string> cases = trickyCases();
  const std::string more[] = {
      "{\"a\":\"x\\\\\n\"}",              // an even run: the line feed ends the string, an error
      "{\"a\":\"x\\\n\",\"b\":\"y\\\\\\\n\"}",  // odd runs: escaped line feeds
      "{\"a\":w\\\\\n,\"b\":w\\\n\n}",       // the same in bare words
      "{\"a\":" + std::string(9, '\\') + "\n" + std::string(10, '\\') + "\n}",
      "{\"a\" :1,\"b\"\t\t: 2, \"c\"\n:3}",       // names before blanks and line feeds
      "{\"a\\\"b\":1,\"c\\\nd\":{\"e\":[]}}",    // names with escapes
      "{\"a\":\"b\":1}",                      // a string lexed as a name where a value stands
      "{\"a\":\"\":1}",                       // the same, empty
      "{\"\":1,\"\":[\"\":2]}",
      "{\"a\":[\"b\":1]}",
      "{\"k\":1,\"k\":2,\"z\":3,\"o\":{\"z\":4,\"y\":5}}",  // repeated names in plain members
      "\"a\":{}",
      "{\"a\":\"b\"\n,\"c\":[\"d\"\n]\n}\n\n",
      "{\"a\":\"b\"",
      "{\"a\":b",
      "\n\n\n",
      "{\"a\":1}\n\"open",
      // Where the parse stops on a 1000-byte boundary, the stream is left there.
      sized(1001, "\"w\":\"abc\"}") + "  ",
      sized(1001, "\"w\":abc}") + "  ",
      std::string(996, ' ') + "\"ab\":{}",
      // Names and line breaks that resemble the ones before them.
      "{\"r\":[{\"wall_north_blockage\":1,\"b\":2},{\"wall_north_blockagf\":1,\"b\":2},{\"wall_nXrth_blockage\":1},"
      "{\"wall_north_blockage_\":1},{\"wall_nort\":1},{\"wall_north\":1},{\"\":1,\"\":2},{\"a\\\"b\":1},{\"a\":1}]}",
      "{\n\t\"a\":1,\n\t\"b\":2,\n\t\t\"c\":3,\n\t\"d\":4,\n    \"e\":5,\n\t \"f\":6,\r\n\t\"g\":7,\n\t\n\t\"h\":8,\n\t\"i\":\t9,"
      "\n\t\"j\":[\n\t\t1,\n\t\t2,\n\t\t\t3,\n\n\t\t4\r\n\t\t]}",
      resemblingRecords(),
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const size_t pieceBytes : {1, 2, 3, 7, 64, 4096}) {
    for (const unsigned workers : {1u, 3u}) {
      for (const std::string& json : cases) {
        SCOPED_TRACE(std::to_string(pieceBytes) + " bytes, " + std::to_string(workers) + " workers: " +
                     json.substr(0, 60));
        expectSame(json, inPieces(pieceBytes, workers));
      }
    }
  }
}

// Lexed in pieces, a stop is reported as the reader's own tokenizer reports it: on the console
// and in the error log, with the line where reading stopped.
TEST(JReaderInput, StopsAreReportedInPieces) {
  struct Case {
    std::string json;
    const char* message;
    int line;
  };
  const Case cases[] = {
      {"{\n\"a\":\"x\",\n\"b\":[\n", "Unexpected end of file", 4},
      {"{\n\"a\":1,\n[", "Expected a member name", 3},
      {"{\n\"a\":1,\nname\n}", "Expected ':' after member name", 4},
      {"{\r\t\"a\": 1,\r\t\"b\": 2\r}", "Expected ':' after member name", 1},
      {"{\r\n\r\n\"a\":\"x\r\n\"}", "String not closed before end of line", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ConsoleCapture capture;
    ParsedJson doc(c.json, inPieces(2, 2));
    EXPECT_EQ(capture.takeConsole(), consoleReport(c.message, c.line));
    EXPECT_EQ(doc.errors(), crlf(consoleReport(c.message, c.line)));
  }
}

// A lexer that runs out of memory ends the parse with bad_alloc, whichever piece it was in; the
// cleanup after it finds where the reader stood without reading past what it took.
TEST(JReaderInput, OutOfMemoryInAPieceEndsTheParseCleanly) {
  std::string json = "{\"list\":[\n";
  for (int i = 0; i < 300; ++i) json += "  {\"id\": " + std::to_string(i) + ", \"name\": \"n\"},\n";
  json += "]}";
  ScratchDir dir;
  writeFile(dir.file("in.json"), json);
  for (const size_t at : {size_t{0}, json.size() / 2, json.size() - 1}) {
    SCOPED_TRACE(at);
    std::FILE* in = std::fopen(dir.file("in.json").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    failPieceForTests(at);
    JParser reader(in, nullptr);
    ConsoleCapture capture;
    EXPECT_THROW(reader.parse(inPieces(256, 2)), std::bad_alloc);
    failPieceForTests(SIZE_MAX);
    reader.release();
    std::fclose(in);
  }
}

// A file cut short or rewritten in place after the reader opened it, as an export or copy still
// running does: the run ends with the fatal error that says so, in windows and in pieces, never
// with a fault or a tree of two versions.
TEST(JReaderInput, AnInputChangedWhileReadEndsTheRun) {
  std::string json = "{\"list\":[\n";
  while (json.size() < (size_t{5} << 20)) json += "  {\"id\": 12345, \"name\": \"some name\"},\n";
  json += "]}";
  std::string other = json;
  std::replace(other.begin(), other.end(), '{', '[');
  struct Change {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  const Change changes[] = {
      {"cut to half", [&](const std::string& path) { std::filesystem::resize_file(path, json.size() / 2); }},
      {"cut to nothing", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
      {"rewritten in place",
       [&](const std::string& path) {
         std::FILE* f = std::fopen(path.c_str(), "r+b");
         ASSERT_NE(f, nullptr);
         std::fwrite(other.data(), 1, other.size(), f);
         std::fclose(f);
       }},
  };
  for (const ParseOptions& how : {inPieces(0, 0), inPieces(64 << 10, 2)}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(change.what) + (how.lexers ? " in pieces" : " in windows"));
      ScratchDir dir;
      const std::string path = dir.file("in.json");
      writeFile(path, json);
      // Saved a while ago, as a design is: a write now moves its time.
      const struct timespec saved[2] = {{1700000000, 0}, {1700000000, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), saved, 0), 0);
      std::FILE* in = std::fopen(path.c_str(), "rb");
      ASSERT_NE(in, nullptr);
      auto make = [&] { change.make(path); };
      setInputOpenedForTests([](void* call) { (*static_cast<decltype(make)*>(call))(); }, &make);
      JParser reader(in, nullptr);
      ConsoleCapture capture;
      EXPECT_THROW(reader.parse(how), ConversionAbort);
      setInputOpenedForTests(nullptr, nullptr);
      EXPECT_NE(capture.takeErrors().find("Input file changed while it was read"), std::string::npos);
      reader.release();
      std::fclose(in);
    }
  }
}

// Random runs of the bytes that matter to the tokenizer.
TEST(JReaderInput, RandomInputsInPiecesAndStreamAgree) {
  const char alphabet[] = {'{', '}', '[', ']', ':', ',', '"', '"', '\\', '\n', '\n', ' ', '\t', '\r', 'a', '7'};
  std::mt19937 random(20261222);
  for (int i = 0; i < 300; ++i) {
    std::string json = "{";
    const size_t length = random() % 120;
    for (size_t k = 0; k < length; ++k) json += alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(json);
    expectSame(json, inPieces(1 + random() % 12, 2));
  }
}

// A first token other than '{' fails the parse at once, whatever follows it and however the
// input is read: one that a design could start with on the line where the tokenizer ends it
// (the line feeds it takes in counted), one that runs on (the NULs of a device, of a file with a
// hole) on the line it starts on, without reading on to the input's end.
TEST(JReaderInput, AFirstTokenOtherThanABraceFailsAtOnce) {
  const std::string runOn(StreamTokens::kFirstTokenScan + 1, '\0');
  struct Case {
    std::string json;
    int line;  // of the report; 0: none, the design is read
  };
  const Case cases[] = {
      {"\0{\"a\":1}\n"s, 1},
      {"[{\"a\":1}]\n", 1},
      {"x\n{\"a\":1}\n", 2},  // the line feed that ends the word
      {"\"text\"\n{\"a\":1}\n", 1},
      {"\xEF\xBB\xBFx\n{\"a\":1}\n", 2},
      {"\xEF\xBB\xBF{\"a\":1}\n", 0},
      {"\n\r\n\t\"two\nlines\"}", 4},  // a string stops on its line feed
      {"w\\\nx\\\ny z\n", 3},            // escaped line feeds in a word
      {"", 1},
      {" \n\r\n", 3},
      {"\r", 1},
      // A carriage return in a block's last byte: whitespace before a line feed, else a word.
      {std::string(999, ' ') + "\r\nx\n{}", 3},
      {std::string(999, ' ') + "\rx\n{}", 2},
      {std::string(999, ' ') + "\r", 1},
      {"\n" + runOn + "\n\n{\"a\":1}", 2},
      {"\n\"" + runOn + "\n{\"a\":1}", 2},
      {"\n\\\n" + std::string(StreamTokens::kFirstTokenScan, 'w') + "\n{\"a\":1}", 2},
      {"\n" + runOn + runOn + runOn + runOn, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.json.substr(0, 20)) + " of " + std::to_string(c.json.size()) + " bytes");
    for (const ParseOptions& how : {inPieces(0, 0), inPieces(64, 2)}) {
      expectSame(c.json, how);
      const Outcome o = parseFile(c.json, how);
      if (c.line == 0) {
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.console, "");
        continue;
      }
      EXPECT_TRUE(o.aborted);
      EXPECT_EQ(o.status, ParseStatus::UnexpectedToken);
      EXPECT_EQ(o.errorText, "File missing open '{'");
      EXPECT_EQ(o.console, consoleReport("File missing open '{'", c.line));
      EXPECT_EQ(o.tree, "<=@1>");
      if (c.json.size() > 2 * StreamTokens::kFirstTokenScan) {
        EXPECT_LT(static_cast<size_t>(o.position), c.json.size() / 2);
      }
    }
  }
  // The line feeds before a short first token, and in it, as the progress lines count them.
  std::string lines = "w";
  for (int i = 0; i < 1200; ++i) lines += "\\\n";
  const Outcome o = parseMemory(std::string(1500, '\n') + lines + "\n{}");
  EXPECT_EQ(o.console, "1000 lines\n2000 lines\n" + consoleReport("File missing open '{'", 2702));
}

// The line of the report on a short first token other than '{' is where the lexers, which
// take the input as the reader's own tokenizer does, end that token.
TEST(JReaderInput, AFirstTokenOtherThanABraceEndsWhereTheLexersEndIt) {
  const char alphabet[] = {'}', '[', ']', ':', ',', '"', '"', '\\', '\n', '\n', ' ', '\t', '\r', 'a', '7', '\0'};
  std::mt19937 random(20261227);
  for (int i = 0; i < 400; ++i) {
    std::string json = i % 4 == 0 ? std::string(990 + random() % 20, ' ') : "";
    const size_t length = random() % 40;
    for (size_t k = 0; k < length; ++k) json += alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(testing::PrintToString(json));
    LexPiece piece;
    piece.end = json.size();
    piece.input = reinterpret_cast<const unsigned char*>(json.data());
    std::vector<char> texts(json.size() + 16);
    lexTokens(json.size(), true, texts.data(), piece);
    const LexToken& first = piece.tokens.front();
    expectSame(json, inPieces(0, 0));
    const Outcome o = parseMemory(json);
    EXPECT_EQ(o.console, consoleReport("File missing open '{'", 1 + static_cast<int>(first.lineFeeds)));
  }
}

TEST(JReaderInput, CutsFallAfterUnescapedLineFeeds) {
  struct Case {
    std::string input;
    size_t floor, from, cut;
  };
  const Case cases[] = {
      {"ab\ncd\nef", 0, 1, 3},
      {"ab\ncd\nef", 0, 4, 6},
      {"ab\ncd\nef", 0, 7, 8},       // none left: the end
      {"a\\\nb\nc", 0, 1, 5},        // one backslash: escaped
      {"a\\\\\nb\nc", 0, 1, 4},      // two: not escaped
      {"\\\\\\\n\n", 0, 1, 5},      // three from the start
      {"x\n\\\nz\n", 2, 3, 6},      // a run stops at the floor's line feed
      {"ab\ncd", 3, 3, 3},          // at the floor: a line feed's end already
      {"\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.input.data());
    EXPECT_EQ(nextCut(bytes, c.input.size(), c.floor, c.from), c.cut) << c.input << " from " << c.from;
  }
}

// Large inputs are lexed in pieces of about 2 MB, or read in windows of 2 MB. Each multiple of
// 1 MB falls inside a member, at the point marked '|', with the members taking turns so that each
// one meets a multiple of 2 MB.
TEST(JReaderInput, LargeFileAndStreamAgree) {
  const std::string straddling[] = {
      "\"name stra|ddling\":\"v\",\n",
      "\"value\":\"straddling| the edge\",\n",
      "\"bare comma\":bare-word|,\n",
      "\"bare line feed\":word|\n,\n",
      "\"escaped\":\"a\\|\"b\\\\c\",\n",
      "\"escaped line feed\":\"a\\|\nb\",\n",
      "\"word\":w\\|,o,\n",
      "\"lines\":\n\n|\n\n\"x\",\n",
      "\"carriage return\":word\r|\n,\"cr\":1,\r\n",
  };
  std::string json = "{\"cells\":[\n";
  std::string bareLineFeed;  // that member as the tree shows it, with its line
  for (size_t megabytes = 1, cell = 0; megabytes <= 16; ++cell) {
    const size_t edge = megabytes << 20;
    if (json.size() + 300 >= edge) {
      std::string member = straddling[(megabytes / 2) % std::size(straddling)];
      const size_t inside = member.find('|');
      member.erase(inside, 1);
      json += "{";
      json.append(edge - inside - json.size(), ' ');
      json += member + "\"end\":0},\n";
      if (bareLineFeed.empty() && member.find("word\n") != std::string::npos) {
        const auto lineFeeds = std::count(json.begin(), json.begin() + static_cast<long>(edge), '\n');
        bareLineFeed = "<bare line feed=word@" + std::to_string(lineFeeds + 2) + ">";
      }
      ++megabytes;
    }
    json += "   {\n      \"x\": " + std::to_string(cell) + ",\n      \"name\": \"cell number " + std::to_string(cell) +
            "\"\n   },\n";
  }
  json += "],\n\"last\": \"end\"}";
  ASSERT_GE(json.size(), size_t{16} << 20);
  // In pieces (as large inputs are read), as the largest inputs are, and in windows.
  const std::string tree = expectSame(json, ParseOptions::forProcessors(4));
  EXPECT_EQ(expectSame(json, asLarge(ParseOptions::forProcessors(4))), tree);
  EXPECT_EQ(expectSame(json, inPieces(0, 0)), tree);
  EXPECT_NE(tree.find("<last=end@"), std::string::npos);
  EXPECT_NE(tree.find("<word=w,o@"), std::string::npos);
  EXPECT_NE(tree.find("<escaped line feed=a\nb@"), std::string::npos);
  EXPECT_NE(tree.find("<carriage return=word@"), std::string::npos);
  EXPECT_NE(tree.find(bareLineFeed), std::string::npos) << bareLineFeed;
}

#ifdef __linux__
size_t threadCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A joined thread may still be listed for a moment while the system finishes its exit.
size_t threadCountSettledAt(size_t expected) {
  size_t n = threadCount();
  for (int i = 0; i < 100 && n != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = threadCount();
  }
  return n;
}

// The helper thread of a large parse ends with the parse, also when the parse aborts.
TEST(JReaderInput, NoThreadOutlivesALargeParse) {
  std::string list = "{\"list\":[";
  while (list.size() < (size_t{17} << 20)) list += "\"some text\",12345,{\"k\":true},\n";
  const std::string endings[] = {"]}", "], \"b\":1 \"c\":2}", "], \"b\":\"unterminated"};
  for (const std::string& ending : endings) {
    ScratchDir dir;
    writeFile(dir.file("in.json"), list + ending);
    std::FILE* in = std::fopen(dir.file("in.json").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // A sanitizer's runtime may start a thread of its own with the program's first one, and the
    // threads of an earlier test or parse may still be listed for a moment: the fewest seen.
    std::thread([] {}).join();
    size_t before = threadCount();
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      before = std::min(before, threadCount());
    }
    {
      JParser reader(in, nullptr);
      ConsoleCapture capture;
      bool aborted = false;
      try {
        reader.parse(asLarge(ParseOptions::forProcessors(4)));
      } catch (const ConversionAbort&) {
        aborted = true;
      }
      EXPECT_EQ(threadCountSettledAt(before), before) << ending;
      EXPECT_EQ(aborted, ending == endings[1]) << ending;
    }
    std::fclose(in);
  }
}
#endif

}  // namespace
}  // namespace zorv::test

#endif  // _WIN32
