/*
 * Feeds short JSON texts to the parser and checks the resulting tree, the line numbers, the status
 * and the exact console text. Syntax cases mostly parse through Quiet, which also survives an
 * abort; cursor and typed-read cases build a ParsedJson and read it through the JReader that
 * cursor() returns. A cursor reads members of the object it has entered, so enter and leave calls
 * must pair up before a test reads at an outer level again. Its optional flag decides whether a
 * missing name is reported, which is why many tests set it first. A ConsoleCapture has to exist
 * before the call whose output is compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "json/EnumTables.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// Parses quietly (progress lines and fatal reports are captured) and keeps the console text.
struct Quiet {
  // The capture lives only as long as the constructor, so a test that checks the output of later
  // reads or of a release needs a capture of its own.
  explicit Quiet(std::string_view json) {
    ConsoleCapture capture;
    try {
      doc = std::make_unique<ParsedJson>(json);
    } catch (const ConversionAbort&) {
      aborted = true;
    }
    console = capture.takeConsole();
  }
  // Stays null when the parse aborts, because the exception leaves make_unique before the
  // assignment. Tests that expect a tree check aborted before they use doc.
  std::unique_ptr<ParsedJson> doc;
  bool aborted = false;
  std::string console;
};

// The cursor comes by reference and keeps optional set afterwards. A missing name then gives an
// empty string without a report.
std::string text(JReader& c, const char* name) {
  c.optional = true;
  return c.getString(name);
}

// ------------------------------------------------------------------ tokenizer and tree

TEST(JReaderSyntax, AcceptsWhatTheLenientSyntaxAllows) {
  // A null member means that just a clean parse is checked. A backslash makes the next character
  // literal, so the two characters \n inside a string give a plain n and "a\nb" reads as "anb". A
  // quote inside a bare word is kept as text, a comma before a closing bracket is accepted, and an
  // object read as a string gives an empty text, as "b" shows.
  struct Case {
    const char* json;
    const char* member;
    const char* value;
  } cases[] = {
      {"{}", nullptr, nullptr},
      {"{\"a\":[1,2,],\"b\":{\"c\":\"x\",},}", "b", ""},
      {"{\"q\":\"say \\\"hi\\\"\"}", "q", "say \"hi\""},
      {"{\"n\":\"a\\nb\"}", "n", "anb"},
      {"{\"w\":ab\"c}", "w", "ab\"c"},
      {"{\"neg\":-5 }", "neg", "-5"},
      {"{\"e\":\\,x}", "e", ",x"},
      // A carriage return is whitespace before a line feed and ends a bare word there; anywhere
      // else it is an ordinary character.
      {"{\r\n\"a\":1\r\n}", "a", "1"},
      {"{\"a\":\r\n\t1\r\n,\"b\":2}", "a", "1"},
      {"{\"a\":x\ry\r\n}", "a", "x\ry"},
      {"{\"a\":x\r\r\n}", "a", "x\r"},
      {"{\"a\":x\\\r\n}", "a", "x\r"},
      {"{\"a\":\"x\r\"\r\n}", "a", "x\r"},
      {"{\"a\":x\r,\"b\":1}", "a", "x\r"},
      // A byte-order mark first is skipped; anywhere else it is text.
      {"\xEF\xBB\xBF{\"a\":1}", "a", "1"},
      {"{\"a\":\xEF\xBB\xBF}", "a", "\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    Quiet q(c.json);
    ASSERT_FALSE(q.aborted) << c.json;
    EXPECT_EQ(q.doc->status(), 0) << c.json;
    if (c.member) {
      JReader cur = q.doc->cursor();
      EXPECT_EQ(text(cur, c.member), c.value) << c.json;
    }
    // Lenient forms are accepted silently: neither the console nor the collected error text may
    // mention them.
    EXPECT_EQ(q.console, "") << c.json;
    EXPECT_EQ(q.doc->errors(), "") << c.json;
  }
}

// Parses the same document with both kinds of line end and compares line numbers node by node, so
// a carriage return before a line feed must not count as a line of its own.
TEST(JReaderSyntax, ACrLfDocumentGivesTheTreeOfItsLfTwin) {
  const std::string lf = "{\n \"a\": [1,\n  2\n ],\n \"b\": {\n  \"c\": x\n },\n \"d\": \"t\"\n}\n";
  std::string crLf;
  for (char c : lf) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The second variant puts a byte-order mark in front, which must shift neither the tree nor the
  // lines.
  for (const std::string& json : {crLf, "\xEF\xBB\xBF" + crLf}) {
    ParsedJson twin(lf);
    ParsedJson doc(json);
    EXPECT_EQ(doc.status(), 0);
    JReader a = twin.cursor();
    JReader b = doc.cursor();
    ASSERT_TRUE(a.enterObject("b") && b.enterObject("b"));
    EXPECT_EQ(b.getString("c"), "x");
    EXPECT_EQ(b.find("c")->line, a.find("c")->line);
    EXPECT_EQ(b.elementLine(), a.elementLine());
    // Both cursors have to go back to the root here, because "a" and "d" are members of the root
    // and not of "b".
    a.leave();
    b.leave();
    EXPECT_EQ(b.find("a")->line, a.find("a")->line);
    EXPECT_EQ(b.find("d")->line, a.find("d")->line);
    EXPECT_EQ(doc.parser().lineCounter(), twin.parser().lineCounter());
  }
}

// A stop before the document's end keeps what was read and is reported once, with the line
// where reading stopped.
TEST(JReaderSyntax, AStopBeforeTheEndIsReportedWithItsLine) {
  struct Case {
    std::string json;
    int status;
    const char* message;
    int line;
  } cases[] = {
      {"{\"a\":\"x\",\"b\":1", ParseStatus::EndOfInput, "Unexpected end of file", 1},
      {"{\n\"a\":\"x\",\n\"b\":[\n", ParseStatus::EndOfInput, "Unexpected end of file", 4},
      {"{\"a\":\"unterminated", ParseStatus::EndOfInput, "Unexpected end of file", 1},
      {"", ParseStatus::EndOfInput, nullptr, 0},  // fatal instead: no open brace
      {"{:}", ParseStatus::UnexpectedToken, "Expected a member name", 1},
      {"{\n\"a\":1,\n[", ParseStatus::UnexpectedToken, "Expected a member name", 3},
      {"{\"a\" 1}", ParseStatus::ColonMissing, "Expected ':' after member name", 1},
      // A bare word at a line end has read its line feed: the stop names the next line.
      {"{\n\"a\":1,\nname\n}", ParseStatus::ColonMissing, "Expected ':' after member name", 4},
      // Old carriage-return line ends: the one after the brace starts a bare word.
      {"{\r\t\"a\": 1,\r\t\"b\": 2\r}", ParseStatus::ColonMissing, "Expected ':' after member name", 1},
      {"{\"a\":\"x\ny\"}", ParseStatus::LineFeedInString, "String not closed before end of line", 1},
      {"{\n\n\"a\":\"x\r\n\"}", ParseStatus::LineFeedInString, "String not closed before end of line", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Quiet q(c.json);
    if (!c.message) {
      EXPECT_TRUE(q.aborted);
      continue;
    }
    ASSERT_FALSE(q.aborted);
    EXPECT_EQ(q.doc->status(), c.status);
    EXPECT_EQ(q.console, consoleReport(c.message, c.line));
    // The collected errors hold the same report as the console, but with carriage return and line
    // feed at each line end, hence the crlf() conversion.
    EXPECT_EQ(q.doc->errors(), crlf(consoleReport(c.message, c.line)));
  }
}

TEST(JReaderSyntax, TheStopReportFollowsTheProgressLines) {
  std::string json = "{\"a\":[\n";
  for (int i = 0; i < 1500; ++i) json += "1,\n";
  Quiet q(json);
  EXPECT_EQ(q.console, "1000 lines\n" + consoleReport("Unexpected end of file", 1502));
}

TEST(JReaderSyntax, StoppedParseKeepsOnlyCompletedNodes) {
  Quiet q("{\"a\":\"x\",\"b\":1");  // the bare word runs into the end of input and is lost
  JReader c = q.doc->cursor();
  c.optional = true;
  EXPECT_NE(c.find("a"), nullptr);
  EXPECT_EQ(c.find("b"), nullptr);

  // The carriage return after the brace starts a bare word that is taken for the member name. No
  // colon follows it, so the parse stops before "a" becomes a node.
  Quiet cr("{\r\t\"a\": 1\r}");
  JReader r = cr.doc->cursor();
  r.optional = true;
  EXPECT_EQ(cr.doc->status(), ParseStatus::ColonMissing);
  EXPECT_EQ(r.find("a"), nullptr);
}

TEST(JReaderSyntax, FatalErrorsCarryTheirTextAndLine) {
  struct Case {
    std::string json;
    const char* console;
  } cases[] = {
      {"[1]", "File missing open '{'\n   Error occurred at line number 1\n\n"},
      {"", "File missing open '{'\n   Error occurred at line number 1\n\n"},
      {"{\n\"a\":1\n\"b\":2}", "List not properly terminated\n   Error occurred at line number 3\n\n"},
      {"{\"a\":[1\n 2]}", "Array not properly terminated\n   Error occurred at line number 2\n\n"},
      {"{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
       "Nesting too deep\n   Error occurred at line number 1\n\n"},
  };
  for (const Case& c : cases) {
    Quiet q(c.json);
    // The nesting case is over 2000 characters long, so the failure message shows just the start
    // of the input.
    EXPECT_TRUE(q.aborted) << c.json.substr(0, 20);
    EXPECT_EQ(q.console, c.console) << c.json.substr(0, 20);
  }
  Quiet deepButAllowed("{\"a\":" + std::string(999, '[') + std::string(999, ']') + "}");
  EXPECT_FALSE(deepButAllowed.aborted);
}

TEST(JReaderSyntax, LineNumbersFollowTheValueRules) {
  Quiet q(
      "{\n"               // 1
      " \"a\": \"x\",\n"  // 2: the closing quote's line
      " \"b\": 5\n"       // 3: a bare word at a line end records the next line
      ",\"c\": {\n"       // 4: the list's line is its brace's
      "  \"d\": 1\n"      // 5
      " }\n"              // 6: the object's node line is its closing brace's
      "}");
  JReader c = q.doc->cursor();
  c.optional = true;
  EXPECT_EQ(c.find("a")->line, 2);
  EXPECT_EQ(c.find("b")->line, 4);
  EXPECT_EQ(c.find("c")->line, 6);
  ASSERT_TRUE(c.enterObject("c"));
  ConsoleCapture capture;
  // Has to be cleared, since it was set above for the lookups and would suppress the report this
  // step compares.
  c.optional = false;
  c.find("missing");
  EXPECT_EQ(capture.takeConsole(), "Cannot find data named missing\n   Error occurred at line number 4\n\n");
}

TEST(JReaderSyntax, PrintsProgressEveryThousandLines) {
  std::string json = "{\"a\":[\n";
  // With the opening line this makes 2101 line feeds, enough for the marks at 1000 and 2000 but
  // not for a third.
  for (int i = 0; i < 2100; ++i) json += "1,\n";
  json += "]}";
  Quiet q(json);
  EXPECT_EQ(q.console, "1000 lines\n2000 lines\n");
}

TEST(JReaderSyntax, ReleasePrintsADotPerThousandListsAndALineFeedPer40000) {
  // Returns what release() prints for a root whose member "a" holds the given number of empty
  // arrays. The capture starts after the parse, so it holds the release output alone. The root's
  // list and "a" add two to the count: 998 arrays make 1000 lists and one dot, 39998 make 40000,
  // which is 40 dots and the line feed.
  auto releaseText = [](int arrays) {
    std::string json = "{\"a\":[";
    for (int i = 0; i < arrays; ++i) json += "[],";
    json += "]}";
    Quiet q(json);
    ConsoleCapture capture;
    q.doc->parser().release();
    return capture.takeConsole();
  };
  EXPECT_EQ(releaseText(997), "");      // 997 + the root's list + "a" = 999
  EXPECT_EQ(releaseText(998), ".");
  EXPECT_EQ(releaseText(39998), std::string(40, '.') + "\n");
}

TEST(JReaderSyntax, AFatalErrorLeavesTheCompletedMembersToBeReleased) {
  // 999 members holding an empty object each, then two members without a comma between them:
  // the root's list and the 999 make 1000 lists, one dot when the tree is released.
  std::string json = "{";
  for (int i = 0; i < 999; ++i) json += "\"k" + std::to_string(i) + "\":{},";
  json += "\"x\":1 \"y\":2}";
  // Uses a JParser on a real file, because a ParsedJson whose constructor throws leaves no object
  // behind to read or release.
  ScratchDir dir;
  writeFile(dir.file("in.json"), json);
  std::FILE* in = std::fopen(dir.file("in.json").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  JParser reader(in, nullptr);
  ConsoleCapture capture;
  EXPECT_THROW(reader.parse(), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(), "List not properly terminated\n   Error occurred at line number 1\n\n");
  // The value of "x" was complete before the missing comma was noticed, so it is still in the tree
  // after the abort.
  JReader cursor = reader.cursor();
  EXPECT_EQ(text(cursor, "x"), "1");
  reader.release();
  // The earlier takeConsole() emptied the capture, so what is left is the output of release()
  // alone.
  EXPECT_EQ(capture.takeConsole(), ".");
  std::fclose(in);
}

// Where a folder opens like a file, it reports a size it does not have and reads nothing.
TEST(JReaderSyntax, AFolderAsInputIsAnEmptyInputNotACrash) {
  ScratchDir dir;
  std::FILE* in = std::fopen(dir.path().string().c_str(), "rb");
  // Whether fopen accepts a folder depends on the platform, so the test is skipped where it
  // returns null.
  if (!in) GTEST_SKIP() << "folders do not open as files here";
  JParser reader(in, nullptr);
  ConsoleCapture capture;
  EXPECT_THROW(reader.parse(), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(), "File missing open '{'\n   Error occurred at line number 1\n\n");
  std::fclose(in);
}

// ------------------------------------------------------------------ cursor

const char* kDesign =
    "{\n"
    " \"global\": {\n"
    "  \"name\": \"Castle\"\n"
    " },\n"
    " \"list\": [\n"
    "  { \"id\": 1 },\n"
    "  {\n"
    "   \"id\": 2 },\n"
    "  { \"id\": 3 }\n"
    " ],\n"
    " \"scalar\": \"x\"\n"
    "}";

TEST(JReaderCursor, MissingNamesAreReportedUntilOptionalIsSet) {
  ParsedJson doc(kDesign);
  JReader c = doc.cursor();
  ASSERT_TRUE(c.enterObject("global"));
  ConsoleCapture capture;
  EXPECT_EQ(c.getString("title"), "");
  c.optional = true;
  EXPECT_EQ(c.getString("title"), "");
  c.getInt("other");  // optional stays set
  const std::string report = "Cannot find data named title\n   Error occurred at line number 2\n\n";
  EXPECT_EQ(capture.takeConsole(), report);
  EXPECT_EQ(doc.errors(), "Cannot find data named title\r\n   Error occurred at line number 2\r\n\r\n");

  // Copying resets optional to off but keeps the cursor inside "global", so code that copies a
  // cursor must set the flag again before it reads names that may be missing.
  JReader copy(c);
  EXPECT_FALSE(copy.optional);
  EXPECT_EQ(copy.getString("name"), "Castle");  // the copy keeps the position
}

TEST(JReaderCursor, WalksAListAndContinuesAfterLeave) {
  ParsedJson doc(kDesign);
  JReader c = doc.cursor();
  ASSERT_TRUE(c.enterList("list"));
  std::vector<int> ids, lines;
  for (;;) {
    // Without this flag the step past the third element would throw instead of returning false,
    // and the loop could not end normally.
    c.optional = true;
    if (!c.nextElement()) break;
    lines.push_back(c.elementLine());
    c.enterElement();
    ids.push_back(c.getInt("id"));
    // Goes back from the element to the list, so that the next nextElement() moves on from this
    // position.
    c.leave();
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lines, (std::vector<int>{6, 7, 9}));  // each element's opening brace
  c.leave();  // a second walk enters the list anew
  ASSERT_TRUE(c.enterList("list"));
  EXPECT_TRUE(c.nextElement());
  c.enterElement();
  EXPECT_EQ(c.getInt("id"), 1);
}

// Running past the end throws without any console text, so a caller gets no hint of the cause. The
// cursor survives the exception: with optional set, the same call then returns false.
TEST(JReaderCursor, NextElementPastTheEndAbortsSilentlyUnlessOptional) {
  ParsedJson doc("{\"list\":[]}");
  JReader c = doc.cursor();
  ASSERT_TRUE(c.enterList("list"));
  ConsoleCapture capture;
  EXPECT_THROW(c.nextElement(), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(), "");
  c.optional = true;
  EXPECT_FALSE(c.nextElement());
}

TEST(JReaderCursor, EnteringTheWrongKindIsFatal) {
  ParsedJson doc(kDesign);
  struct Case {
    bool asList;
    const char* name;
    const char* errorText;
    const char* console;
  } cases[] = {
      {false, "scalar", "Expected an open Brace", "Expected an open Brace\n   Error occurred at line number 1\n\n"},
      {true, "global", "Expected an open Bracket", "Expected an open Bracket\n   Error occurred at line number 1\n\n"},
  };
  for (const Case& k : cases) {
    JReader c = doc.cursor();
    ConsoleCapture capture;
    EXPECT_THROW(k.asList ? c.enterList(k.name) : c.enterObject(k.name), ConversionAbort);
    EXPECT_EQ(capture.takeConsole(), k.console);
    EXPECT_EQ(c.errorText, k.errorText);
  }
  JReader c = doc.cursor();
  // An absent name is not fatal: both calls return false and the cursor stays at the root. That is
  // why the leave() below has nothing to go back to and throws.
  EXPECT_FALSE(c.enterObject("absent") || c.enterList("absent"));
  ConsoleCapture capture;
  EXPECT_THROW(c.leave(), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(), std::string(banner) + "\n");
  EXPECT_EQ(capture.takeErrors(), "Error: Import Internal Error\n");
}

// ------------------------------------------------------------------ typed reads

TEST(JReaderTypedReads, MissingNamesGiveTheirResults) {
  ParsedJson doc("{}");
  JReader c = doc.cursor();
  c.optional = true;
  std::string s = "keep";
  EXPECT_FALSE(c.readString("x", s));
  EXPECT_EQ(s, "keep");
  EXPECT_FALSE(c.loadString("x", s));
  EXPECT_EQ(s, "");
  int32_t i = 7;
  EXPECT_FALSE(c.readInt("x", i));
  EXPECT_EQ(i, 7);
  EXPECT_FALSE(c.loadInt("x", i));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(c.getInt("x"), 0);
  double d = 2;
  EXPECT_FALSE(c.loadDouble("x", d));
  EXPECT_EQ(d, 0.0);
  bool b = true;
  EXPECT_FALSE(c.loadBool("x", b));
  EXPECT_FALSE(b);
  EXPECT_EQ(c.getYesNo("x"), "no");
  int32_t e = 2;
  EXPECT_FALSE(c.loadEnum("x", e, DistanceNames));
  EXPECT_EQ(e, 0);
  uint32_t flags = 5;
  EXPECT_FALSE(c.readFlagList("x", flags, PictureTypeNames));
  EXPECT_EQ(flags, 0u);
  int32_t arr[2] = {4, 4};
  EXPECT_FALSE(c.readIntArray("x", arr, 2));
  EXPECT_EQ(arr[0], 4);
}

// The integer results match a 64-bit number that saturates and is then cut to the target size.
// 70000 becomes 70000 - 65536 = 4464 as a short and 112 as a byte. A text too large ends at
// INT64_MAX, whose low bits are all ones, so the int is -1; one too small ends at INT64_MIN and
// gives 0. Integers stop at the first non-digit, so "1e3" is 1, but 1000 as a double.
TEST(JReaderTypedReads, NumbersFromTexts) {
  struct Case {
    const char* text;
    int32_t asInt;
    int16_t asShort;
    uint8_t asByte;
    int64_t asInt64;
    double asDouble;
  } cases[] = {
      {"12abc", 12, 12, 12, 12, 12.0},
      {"  -7", -7, -7, 249, -7, -7.0},
      {"abc", 0, 0, 0, 0, 0.0},
      {"", 0, 0, 0, 0, 0.0},
      {"70000", 70000, 4464, 112, 70000, 70000.0},
      {"99999999999", 1215752191, -6145, 255, 99999999999LL, 99999999999.0},
      {"99999999999999999999999", -1, -1, 255, INT64_MAX, 1e23},
      {"-99999999999999999999999", 0, 0, 0, INT64_MIN, -1e23},
      {"2.5x", 2, 2, 2, 2, 2.5},
      {"1e3", 1, 1, 1, 1, 1000.0},
      {"1e", 1, 1, 1, 1, 1.0},
      {"+4", 4, 4, 4, 4, 4.0},
      // Digits alone, up to the longest text that cannot saturate and past it.
      {"007", 7, 7, 7, 7, 7.0},
      {"999999999999999999", -1486618625, -1, 255, 999999999999999999LL, 1e18},
      {"9223372036854775807", -1, -1, 255, INT64_MAX, 9223372036854775807.0},
      {"9223372036854775808", -1, -1, 255, INT64_MAX, 9223372036854775808.0},
  };
  for (const Case& k : cases) {
    ParsedJson doc(std::string("{\"v\":\"") + k.text + "\"}");
    JReader c = doc.cursor();
    // No row expects 99, so a target that was never written makes the test fail.
    int32_t i = 99;
    int16_t s = 99;
    uint8_t b = 99;
    int64_t l = 99;
    EXPECT_TRUE(c.readInt("v", i));
    c.readShort("v", s);
    c.readByte("v", b);
    c.readInt64("v", l);
    EXPECT_EQ(i, k.asInt) << k.text;
    EXPECT_EQ(s, k.asShort) << k.text;
    EXPECT_EQ(b, k.asByte) << k.text;
    EXPECT_EQ(l, k.asInt64) << k.text;
    EXPECT_DOUBLE_EQ(c.getDouble("v"), k.asDouble) << k.text;
  }
}

// The four truth reads disagree on purpose-built texts. In these rows getBool accepts "true" and
// non-zero numbers, loadBoolInt takes anything but "false", "0" and the empty text, loadBoolByte
// takes just "true" and "1", and getYesNo says "yes" for "1" alone. Swapping one for another
// changes the result for texts such as "2" or "yes".
TEST(JReaderTypedReads, TruthTexts) {
  struct Case {
    const char* text;
    bool asBool;
    int32_t boolInt;
    uint8_t boolByte;
    const char* yesNo;
  } cases[] = {
      {"true", true, 1, 1, "no"},   {"false", false, 0, 0, "no"}, {"1", true, 1, 1, "yes"},
      {"0", false, 0, 0, "no"},     {"", false, 0, 0, "no"},      {"yes", false, 1, 0, "no"},
      {"2", true, 1, 0, "no"},      {"True", false, 1, 0, "no"},
  };
  for (const Case& k : cases) {
    ParsedJson doc(std::string("{\"v\":\"") + k.text + "\"}");
    JReader c = doc.cursor();
    int32_t bi = 9;
    uint8_t bb = 9;
    EXPECT_EQ(c.getBool("v"), k.asBool) << k.text;
    // The return value tells that the name was found, not that the value is true: it is true for
    // "false" and for the empty text as well.
    EXPECT_TRUE(c.loadBoolInt("v", bi));
    EXPECT_TRUE(c.loadBoolByte("v", bb));
    EXPECT_EQ(bi, k.boolInt) << k.text;
    EXPECT_EQ(bb, k.boolByte) << k.text;
    EXPECT_EQ(c.getYesNo("v"), k.yesNo) << k.text;
  }
}

TEST(JReaderTypedReads, EnumsMatchExactly) {
  ParsedJson doc("{\"a\":\"Far Away\",\"b\":\"far away\",\"m\":\"ItemType00\"}");
  JReader c = doc.cursor();
  int32_t v = 9;
  EXPECT_TRUE(c.loadEnum("a", v, DistanceNames));
  EXPECT_EQ(v, 2);
  // Names are compared with case. A text that matches no name returns false and overwrites the
  // earlier 2 with 0.
  EXPECT_FALSE(c.loadEnum("b", v, DistanceNames));
  EXPECT_EQ(v, 0);
  // Index 0 is a real match here, so the return value is what tells it from an unknown name.
  EXPECT_TRUE(c.loadEnum("m", v, MoneyTypeNames));
  EXPECT_EQ(v, 0);
  uint8_t byte = 9;
  EXPECT_TRUE(c.loadEnumByte("a", byte, DistanceNames));
  EXPECT_EQ(byte, 2);
}

TEST(JReaderTypedReads, IntArrays) {
  ParsedJson doc("{\"three\":[\"12,5\",-3,\"--4\"],\"one\":[1],\"big\":[\"4294967297\"]}");
  JReader c = doc.cursor();
  int32_t v[3] = {0, 0, 0};
  EXPECT_TRUE(c.readIntArray("three", v, 3));
  EXPECT_EQ(v[0], 12);  // the digits stop at a comma
  EXPECT_EQ(v[1], -3);
  EXPECT_EQ(v[2], 4);   // each '-' flips the sign
  // Asking for fewer elements than the list holds is allowed, and the rest are ignored. Asking for
  // more is fatal, as the last read shows.
  EXPECT_TRUE(c.readIntArray("three", v, 2));
  EXPECT_TRUE(c.readIntArray("big", v, 1));
  // 4294967297 is 2^32 + 1, so 1 remains after the wrap.
  EXPECT_EQ(v[0], 1);  // the digit loop wraps at 32 bits
  ConsoleCapture capture;
  EXPECT_THROW(c.readIntArray("one", v, 2), ConversionAbort);
  EXPECT_EQ(capture.takeConsole(), "Too few emements in array\n   Error occurred at line number 1\n\n");
  EXPECT_EQ(c.status, ParseStatus::TooFewElements);
}

// A name's index in the table is its bit number: CommonDib is 0, WallDib 2 and TransBufferDib 16.
// The order in the list does not matter, and the unknown name is skipped without failing the read.
TEST(JReaderTypedReads, FlagListsSetOneBitPerKnownName) {
  ParsedJson doc("{\"picType\":[\"WallDib\",\"Nonsense\",\"CommonDib\",\"TransBufferDib\"]}");
  JReader c = doc.cursor();
  uint32_t bits = 0;
  EXPECT_TRUE(c.readFlagList("picType", bits, PictureTypeNames));
  EXPECT_EQ(bits, (1u << 0) | (1u << 2) | (1u << 16));
  // The read leaves optional set on the caller's cursor, so later missing names go unreported
  // until it is cleared.
  EXPECT_TRUE(c.optional);
  uint8_t low = 0;
  EXPECT_TRUE(c.readFlagListByte("picType", low, PictureTypeNames));
  // A byte has no room for bit 16, so bits 0 and 2 remain: 1 + 4 = 5.
  EXPECT_EQ(low, 5);
  EXPECT_EQ(c.getString("picType"), "");  // the cursor is back on the root
}

TEST(JReaderTypedReads, HexBlobsAreNotImplemented) {
  ParsedJson doc("{\"vrixData\":\"00ff\"}");
  JReader c = doc.cursor();
  std::string out;
  ConsoleCapture capture;
  // The member exists, so the exception comes from the read itself and not from a missing name.
  // The text goes to the error stream, which is why takeErrors() is checked.
  EXPECT_THROW(c.readHexBlob("vrixData", out), ConversionAbort);
  EXPECT_EQ(capture.takeErrors(), "Error: Not Implemetned 3abd\n");
}

}  // namespace
}  // namespace zorv::test
