// The reader's fast paths: word-at-a-time scans that meet the edges of the 1000-byte blocks (a
// stream is read in blocks, a regular file in windows read by position where it can be), lookups that
// start after the last member found, a tree in huge pages, an input that cannot tell its size.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Fatal.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

std::string get(JReader& c, const char* name) {
  c.optional = true;
  return c.getString(name);
}

#ifndef _WIN32
// A document parsed from a stream in memory, which the reader takes in blocks.
class StreamJson {
 public:
  explicit StreamJson(std::string json) : text_(std::move(json)) {
    input_ = fmemopen(text_.data(), text_.size(), "rb");
    parser_ = std::make_unique<JParser>(input_, nullptr);
    status_ = parser_->parse();
  }
  ~StreamJson() {
    parser_.reset();
    if (input_) std::fclose(input_);
  }
  JReader cursor() const { return parser_->cursor(); }
  int status() const { return status_; }

 private:
  std::string text_;
  std::FILE* input_ = nullptr;
  std::unique_ptr<JParser> parser_;
  int status_ = 0;
};
#endif

// Runs check(status, cursor on the root) on the document read from a file and from a stream.
template <typename Check>
void parseBothWays(const std::string& json, Check check) {
  ConsoleCapture capture;
  ParsedJson file(json);
  check(file.status(), file.cursor());
#ifndef _WIN32
  StreamJson stream(json);
  check(stream.status(), stream.cursor());
#endif
}

// Every token kind is moved across the first block edge one byte at a time.
TEST(JReaderScan, TokensAcrossBlockEdgesKeepTheirText) {
  for (size_t pad = 950; pad <= 1010; ++pad) {
    std::string json = "{\"p\":\"" + std::string(pad, '.') + "\",\n";
    json += std::string(37, ' ') + "\t \"s\": \"x\\\"y\\\\z\\qend 0123456789abcdef\",\n";
    json += "  \"w\": ab\\,c\\ d,\n";
    json += "        \"n\":-12 ,\n";
    json += "\"e\":\"\"}";
    parseBothWays(json, [pad](int status, JReader c) {
      ASSERT_EQ(status, 0) << pad;
      EXPECT_EQ(get(c, "p").size(), pad);
      EXPECT_EQ(get(c, "s"), "x\"y\\zqend 0123456789abcdef") << pad;
      EXPECT_EQ(get(c, "w"), "ab,c d") << pad;
      EXPECT_EQ(get(c, "n"), "-12") << pad;
      EXPECT_EQ(get(c, "e"), "") << pad;
      // A bare word records the line of the character that ended it.
      EXPECT_EQ(c.find("s")->line, 2) << pad;
      EXPECT_EQ(c.find("w")->line, 3) << pad;
    });
  }
}

TEST(JReaderScan, BareWordEndedByALineFeedAcrossTheBlockEdge) {
  for (size_t pad = 980; pad <= 1000; ++pad) {
    std::string json = "{\"p\":\"" + std::string(pad, '.') + "\",\"b\":bare\n\n,\"c\":1}";
    parseBothWays(json, [pad](int status, JReader c) {
      ASSERT_EQ(status, 0) << pad;
      EXPECT_EQ(get(c, "b"), "bare") << pad;
      EXPECT_EQ(c.find("b")->line, 2) << pad;  // the line feed that ended it counts, once
      EXPECT_EQ(c.find("c")->line, 3) << pad;
    });
  }
}

TEST(JReaderScan, LineFeedInAStringStopsAtEveryPosition) {
  for (size_t pad = 990; pad <= 1002; ++pad) {
    std::string json = "{\"a\":\"" + std::string(pad, 'x') + "\n\",\"b\":1}";
    parseBothWays(json, [pad](int status, JReader c) {
      EXPECT_EQ(status, ParseStatus::LineFeedInString) << pad;
      EXPECT_EQ(c.findNth("a", 0), nullptr) << pad;
    });
  }
}

// Lookups in any order find the first member of a name, whether or not names repeat; a peek
// for the first of a name finds the same, between them.
TEST(JReaderScan, LookupsInAnyOrderFindTheFirstMember) {
  struct Case {
    const char* json;
    std::vector<std::pair<const char*, const char*>> lookups;  // name, expected text
  } cases[] = {
      {R"({"a":"1","b":"2","c":"3"})", {{"c", "3"}, {"a", "1"}, {"b", "2"}, {"a", "1"}, {"c", "3"}, {"b", "2"}}},
      {R"({"a":"1","b":"2","a":"3","c":"4"})", {{"b", "2"}, {"a", "1"}, {"c", "4"}, {"a", "1"}, {"a", "1"}}},
      {R"({"x":{"x":"5","y":"6"},"y":"7","x":"8"})", {{"y", "7"}, {"x", ""}, {"y", "7"}}},
      {R"({"":"1","k":"2","":"3"})", {{"k", "2"}, {"", "1"}, {"k", "2"}}},
      {R"({"a":"1","b":"2"})", {{"b", "2"}, {"z", ""}, {"a", "1"}, {"b", "2"}}},
  };
  for (const Case& t : cases) {
    ParsedJson doc(t.json);
    JReader c = doc.cursor();
    for (const auto& [name, text] : t.lookups) {
      const JNode* peeked = c.findNth(name, 0);
      EXPECT_EQ(peeked ? c.textOf(peeked) : "", text) << t.json << " " << name;
      EXPECT_EQ(get(c, name), text) << t.json << " " << name;
    }
  }
}

TEST(JReaderScan, EnteringAndLeavingStartsTheLookupsAfresh) {
  ParsedJson doc(R"({"a":{"a":"5","b":"6"},"b":"7","c":"8"})");
  JReader c = doc.cursor();
  EXPECT_EQ(get(c, "c"), "8");
  ASSERT_TRUE(c.enterObject("a"));
  EXPECT_EQ(get(c, "b"), "6");
  EXPECT_EQ(get(c, "a"), "5");
  c.leave();
  EXPECT_EQ(get(c, "b"), "7");
  JReader copy(c);
  EXPECT_EQ(get(copy, "a"), "");  // "a" holds an object
  EXPECT_EQ(get(copy, "c"), "8");
}

// A parse that stops leaves lists that never made it into the tree: they are not released.
TEST(JReaderScan, StoppedParseReleasesOnlyTheListsInTheTree) {
  std::string json = "{\"a\":[";
  for (int i = 0; i < 997; ++i) json += "[],";
  json += "],\"b\":[";
  for (int i = 0; i < 5; ++i) json += "[],";
  ConsoleCapture capture;
  ParsedJson doc(json);
  capture.takeConsole();  // the parse's own lines
  EXPECT_EQ(doc.status(), ParseStatus::EndOfInput);
  doc.parser().release();
  EXPECT_EQ(capture.takeConsole(), "");  // the root's list, "a" and its 997: 999
}

// Inputs of 16 MB and more are held in huge pages where the system has them.
TEST(JReaderScan, LargeInputsParseLikeSmallOnes) {
  std::string json = "{\"cells\":[\n";
  const int cells = 200000;
  for (int i = 0; i < cells; ++i) {
    json += "   {\n      \"x\": " + std::to_string(i) + ",\n      \"name\": \"cell number " + std::to_string(i) +
            "\",\n      \"wall\": \"Castle Walls - slot 1\"\n   },\n";
  }
  json += "],\n\"last\": \"end\"}";
  ASSERT_GE(json.size(), size_t{16} << 20);
  ConsoleCapture capture;
  ParsedJson doc(json);
  capture.takeConsole();  // the parse's own lines
  ASSERT_EQ(doc.status(), 0);
  JReader c = doc.cursor();
  EXPECT_EQ(get(c, "last"), "end");
  ASSERT_TRUE(c.enterList("cells"));
  int seen = 0;
  for (;;) {
    c.optional = true;
    if (!c.nextElement()) break;
    c.enterElement();
    if (seen % 99991 == 0 || seen == cells - 1) {
      EXPECT_EQ(c.getInt("x"), seen);
      EXPECT_EQ(get(c, "name"), "cell number " + std::to_string(seen));
    }
    c.leave();
    ++seen;
  }
  EXPECT_EQ(seen, cells);
  doc.parser().release();
  // 200000 cells, the list "cells" and the root's: 200002 lists.
  std::string dots;
  for (int list = 1000; list <= 200002; list += 1000) dots += list % 40000 == 0 ? ".\n" : ".";
  EXPECT_EQ(capture.takeConsole(), dots);
}

#ifndef _WIN32
// A pipe has no size to reserve the text arena by: the arena grows as it goes.
TEST(JReaderScan, InputWithoutASizeGrowsTheTextArena) {
  ScratchDir dir;
  std::string json = "{\"list\":[";
  for (int i = 0; i < 20000; ++i) json += "\"value " + std::to_string(i) + "\",";
  json += "],\"last\":\"end\"}";
  writeFile(dir.file("in.json"), json);
  std::FILE* pipe = popen(("cat '" + dir.file("in.json") + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  {
    JParser reader(pipe, nullptr);
    ConsoleCapture capture;
    EXPECT_EQ(reader.parse(), 0);
    JReader c = reader.cursor();
    EXPECT_EQ(get(c, "last"), "end");
    ASSERT_TRUE(c.enterList("list"));
    std::string last;
    for (;;) {
      c.optional = true;
      if (!c.nextElement()) break;
      last = std::string(c.elementText());
    }
    EXPECT_EQ(last, "value 19999");
  }
  pclose(pipe);
}
#endif

}  // namespace
}  // namespace zorv::test
