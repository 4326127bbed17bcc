/*
 * Runs short call sequences against a JWriter through writeJson and compares the whole text it
 * returns. The writer places commas, line breaks and indentation itself from the order of the
 * open, begin, write and end calls, so each begun object or array needs its end call. The pretty
 * flag is state that callers switch between calls: it decides whether the next item starts a new
 * line. Scalars come out as quoted texts, whereas int arrays and flag names stand unquoted in
 * brackets.
 */
#include <gtest/gtest.h>

#include "json/EnumTables.hpp"
#include "platform/Fatal.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

TEST(JWriterLayout, GlobalDataShape) {
  std::string out = writeJson([](JWriter& w) {
    w.openObject();
    w.writeString("version", "0.914");
    int32_t xy[2] = {3, 4};
    w.writeIntArray("startXY", xy, 2);
    w.beginArray("specialItems");
    // An array element has no name, so beginElement() prepares its place and openObject() then
    // writes the brace. Named objects use beginObject() instead.
    w.beginElement();
    w.openObject();
    w.writeString("name", "");
    w.writeInt("id", 1);
    w.endObject();
    w.endArray();
    w.beginArray("smallPics");
    // An array closed without an element keeps both brackets on one line, as does the empty object
    // below.
    w.endArray();
    w.beginObject("introMusic");
    w.endObject();
    w.beginObject("cursorArt");
    w.writeFlagList("picType", 1u << 16, PictureTypeNames);
    w.writeString("filename", "cursor_Arrows.png");
    w.endObject();
    w.beginArray("coins");
    w.beginElement();
    // Switched off after beginElement(), so the element still starts on its own line while its
    // members share that line. It goes back on after endObject() and before endArray(), which puts
    // the closing bracket on a line of its own.
    w.pretty = false;
    w.openObject();
    w.writeString("name", "Platinum");
    w.writeDouble("rate", 1.0);
    w.writeString("isBase", "1");
    w.endObject();
    w.pretty = true;
    w.endArray();
    w.endObject();
  });
  EXPECT_EQ(out,
            "{\n"
            "   \"version\":\"0.914\",\n"
            "   \"startXY\":[3,4],\n"
            "   \"specialItems\":[\n"
            "      {\n"
            "         \"name\":\"\",\n"
            "         \"id\":\"1\"\n"
            "      }\n"
            "   ],\n"
            "   \"smallPics\":[],\n"
            "   \"introMusic\":{},\n"
            "   \"cursorArt\":{\n"
            "      \"picType\":[TransBufferDib],\n"
            "      \"filename\":\"cursor_Arrows.png\"\n"
            "   },\n"
            "   \"coins\":[\n"
            "      {\"name\":\"Platinum\",\"rate\":\"1.000000\",\"isBase\":\"1\"}\n"
            "   ]\n"
            "}");
}

// The flag acts on each member separately. The first stays on the line of the brace, the second
// breaks to a new line, and the closing brace follows the setting in force when endObject() is
// called.
TEST(JWriterLayout, UnprettyFirstMemberStandsAfterTheBrace) {
  std::string out = writeJson([](JWriter& w) {
    w.openObject();
    w.beginObject("general");
    w.pretty = false;
    w.writeInt("json Line Number", 57);
    w.pretty = true;
    w.writeString("eventType", "Pass Time");
    w.endObject();
    w.endObject();
  });
  EXPECT_EQ(out,
            "{\n   \"general\":{\"json Line Number\":\"57\",\n      \"eventType\":\"Pass Time\"\n   }\n}");
}

TEST(JWriterScalars, ValuesAreQuotedTexts) {
  // An empty expected text means the call must write nothing at all, as for an enum index without
  // a name or an empty string given to writeStringIfSet. Flag value 5 is bits 0 and 2, hence
  // CommonDib and WallDib.
  struct Case {
    const char* expected;
    void (*write)(JWriter&);
  } cases[] = {
      {"\"i\":\"-5\"", [](JWriter& w) { w.writeInt("i", -5); }},
      {"\"b\":\"200\"", [](JWriter& w) { w.writeByte("b", 200); }},
      {"\"w\":\"65535\"", [](JWriter& w) { w.writeWord("w", 65535); }},
      {"\"u\":\"4294967295\"", [](JWriter& w) { w.writeUnsigned("u", 4294967295u); }},
      {"\"l\":\"-9000000000\"", [](JWriter& w) { w.writeInt64("l", -9000000000LL); }},
      {"\"d\":\"0.500000\"", [](JWriter& w) { w.writeDouble("d", 0.5); }},
      {"\"t\":\"10.000000\"", [](JWriter& w) { w.writeDouble("t", 10); }},
      {"\"f\":\"false\"", [](JWriter& w) { w.writeBool("f", false); }},
      {"\"dice\":\"1d6+-1\"", [](JWriter& w) { w.writeDice("dice", 1, 6, -1); }},
      {"\"e\":\"Far Away\"", [](JWriter& w) { w.writeEnum("e", 2, DistanceNames); }},
      {"", [](JWriter& w) { w.writeEnum("e", 3, DistanceNames); }},
      {"", [](JWriter& w) { w.writeStringIfSet("s", ""); }},
      {"\"s\":\"x\"", [](JWriter& w) { w.writeStringIfSet("s", "x"); }},
      {"\"q\":\"say \\\"hi\\\"\"", [](JWriter& w) { w.writeString("q", "say \"hi\""); }},
      {"\"p\":\"C:\\\\maps\\\\\"", [](JWriter& w) { w.writeString("p", "C:\\maps\\"); }},
      // A name from the design is escaped; the program's own names (literals) need nothing.
      {"\"na\\\"me\":\"\xe9\t\"", [](JWriter& w) { w.writeString(std::string("na\"me"), "\xe9\t"); }},
      {"\"none\":[]", [](JWriter& w) { w.writeFlagList("none", 0, PictureTypeNames); }},
      {"\"two\":[CommonDib,WallDib]", [](JWriter& w) { w.writeFlagList("two", 5, PictureTypeNames); }},
      {"\"blob\":[]", [](JWriter& w) { w.writeHexBlob("blob", ""); }},
  };
  for (const Case& k : cases) {
    std::string out = writeJson([&](JWriter& w) {
      w.openObject();
      w.pretty = false;
      k.write(w);
      // Set again because writing a flag list turns pretty on, which would move "z" to a new line
      // in those cases.
      w.pretty = false;
      // This closing member exposes stray separators: a comma may stand before it just when the
      // case wrote something, which is how the expected text below is built.
      w.writeInt("z", 0);
      w.endObject();
    });
    std::string expected = std::string("{") + k.expected + (*k.expected ? "," : "") + "\"z\":\"0\"}";
    EXPECT_EQ(out, expected);
  }
}

TEST(JWriterScalars, FlagListsLeavePrettyOn) {
  std::string out = writeJson([](JWriter& w) {
    w.openObject();
    w.pretty = false;
    // Pretty is off at this point, so the list stays beside the brace. The call then turns it on,
    // and "filename" breaks to a new line without the caller asking for it.
    w.writeFlagList("picType", 1u << 10, PictureTypeNames);
    EXPECT_TRUE(w.pretty);
    w.writeString("filename", "a.png");
    w.endObject();
  });
  EXPECT_EQ(out, "{\"picType\":[SmallPicDib],\n   \"filename\":\"a.png\"\n}");
}

TEST(JWriterScalars, HexBlobChunks) {
  // Returns the number of hex digits in each quoted piece of a blob. The byte value does not
  // matter here, just the count.
  auto chunkLengths = [](size_t bytes) {
    std::string out = writeJson([&](JWriter& w) {
      w.openObject();
      w.writeHexBlob("blob", std::string(bytes, '\xab'));
      w.endObject();
    });
    std::vector<size_t> lengths;
    // The search starts after the bracket to pass over the quotes of the name. Each round goes
    // from an opening quote to its closing one and continues behind that.
    for (size_t p = out.find('"', out.find('[')); p != std::string::npos; p = out.find('"', p + 1)) {
      size_t end = out.find('"', p + 1);
      lengths.push_back(end - p - 1);
      p = end;
    }
    return lengths;
  };
  // 100 bytes are 200 digits: one piece of 80, then the remaining 120 in two halves. 41 bytes are
  // 82 digits, split as 40 and 42 so that no tiny rest is left and the two digits of a byte stay
  // together.
  EXPECT_EQ(chunkLengths(100), (std::vector<size_t>{80, 60, 60}));
  EXPECT_EQ(chunkLengths(41), (std::vector<size_t>{40, 42}));
  std::string one = writeJson([](JWriter& w) {
    w.openObject();
    // Digits are lower case and a small byte keeps its leading zero, so 1 becomes "01".
    w.writeHexBlob("b", "\x01\xfe");
    w.endObject();
  });
  EXPECT_EQ(one, "{\n   \"b\":[\n      \"01fe\"\n   ]\n}");
}

TEST(JWriterScalars, EmptyNameIsFatal) {
  ConsoleCapture capture;
  // The name is checked when the member is written, so opening the object first is fine and
  // writeInt is the call that throws.
  EXPECT_THROW(writeJson([](JWriter& w) {
                 w.openObject();
                 w.writeInt("", 1);
               }),
               ConversionAbort);
  EXPECT_EQ(capture.takeErrors(), "Error: Bad item name\n");
}

}  // namespace
}  // namespace zorv::test
