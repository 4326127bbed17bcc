/*
 * Checks how picture records are read from JSON and written back, along with the wall and
 * background elements. Most tests build or read a PictureRef and pass it to writeInObject, which
 * writes it between the braces of a small object and returns the exact text. pictureJson and
 * kFreshTail build the text to compare with, so a change in member order, indentation or start
 * values shows in many tests at once. File names are mapped during writing, which is why the art
 * map rows are set before writeInObject is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "art/Pictures.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {


// The picture as the member "pic" of an object that also has "before", so a skipped picture
// shows as an object without it. The console text is appended to *console.
std::string writeInObject(const RunContext& ctx, const PictureRef& pic, std::string* console = nullptr) {
  // Must be in place before the writing starts, since writePictureRef reports failed lookups while
  // it writes.
  ConsoleCapture capture;
  std::string out = writeJson([&](JWriter& w) {
    w.openObject();
    w.writeString("before", "1");
    writePictureRef(ctx, w, "pic", pic);
    w.endObject();
  });
  std::string text = capture.takeConsole();
  // Appends, so a caller can gather the text of several writes. Without a string the messages are
  // dropped unchecked.
  if (console) *console += text;
  return out;
}

// picType is put between the brackets without quotes, several kinds separated by a comma alone.
// The tail has to bring its own indentation and line feeds and end without a comma, because the
// closing brace follows it directly.
std::string pictureJson(const char* picType, const char* fileName, const char* tail) {
  return std::string("{\n   \"before\":\"1\",\n   \"pic\":{\n      \"picType\":[") + picType +
         "],\n      \"filename\":\"" + fileName + "\",\n" + tail + "   }\n}";
}

// The members of a PictureRef that nobody has changed. The start values that are not zero or false
// are flags 4, maxLoops 1 and allowCentering true.
constexpr const char* kFreshTail =
    "      \"timeDelay\":\"0\",\n"
    "      \"numFrame\":\"0\",\n"
    "      \"width\":\"0\",\n"
    "      \"height\":\"0\",\n"
    "      \"flags\":\"4\",\n"
    "      \"maxLoops\":\"1\",\n"
    "      \"style\":\"0\",\n"
    "      \"allowCentering\":\"true\",\n"
    "      \"useAlpha\":\"false\",\n"
    "      \"alpha\":\"0\"\n";

// The kinds decide whether there is a picture, not the file name. The empty console shows that the
// name was not looked up either, as the art map has no rows and a lookup would be reported.
TEST(PictureWrite, NoKindWritesNoMember) {
  RunContext ctx;
  PictureRef pic;
  pic.fileName = "something.png";
  std::string console;
  EXPECT_EQ(writeInObject(ctx, pic, &console), "{\n   \"before\":\"1\"\n}");
  EXPECT_EQ(console, "");
}

TEST(PictureWrite, FileNameNoneIsWrittenEmptyWithoutMapping) {
  RunContext ctx;
  // A lookup of "none" would find this row and write mapped_none.png, so the empty file name
  // expected below proves that none took place.
  ctx.design.artMap.rows = {{"none", "mapped_none.png"}};
  PictureRef pic;
  pic.kinds = SmallPicDibFlag;
  pic.fileName = "none";
  std::string console;
  EXPECT_EQ(writeInObject(ctx, pic, &console), pictureJson("SmallPicDib", "", kFreshTail));
  EXPECT_EQ(console, "");
  // Only the written text is empty; the record keeps its name.
  EXPECT_EQ(pic.fileName, "none");
}

// A failed lookup does not drop the picture: its own name is written and the message tells whether
// the row lacked a file or there was no row.
TEST(PictureWrite, FileNameGoesThroughTheArtMap) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"hero.png", "target_hero.png"}, {"bare.png"}};
  struct Case {
    const char* file;
    const char* written;
    const char* console;
  } cases[] = {
      {"hero.png", "target_hero.png", ""},
      {"bare.png", "bare.png", "Cannot map picture for 'bare.png'\n"},
      {"lost.png", "lost.png", "Unable to map graphic for picture 'lost.png'\n"},
  };
  for (const Case& c : cases) {
    PictureRef pic;
    pic.kinds = SmallPicDibFlag;
    pic.fileName = c.file;
    std::string console;
    EXPECT_EQ(writeInObject(ctx, pic, &console), pictureJson("SmallPicDib", c.written, kFreshTail)) << c.file;
    EXPECT_EQ(console, c.console) << c.file;
  }
}

// "NoSuchDib" is skipped without a report and the three known kinds stay. The flags text -1 comes
// out as 4294967295, its unsigned 32-bit value, and alpha keeps 16 bits: 70000 - 65536 = 4464.
// timeDelay keeps its sign, and "yes" counts as true.
TEST(PictureRead, FullObjectWrapsAlphaAndFlagsAndLosesCenteringWhenAbsent) {
  ParsedJson doc(R"({"art":{
      "picType":["CommonDib","NoSuchDib","SmallPicDib","TransBufferDib"],
      "filename":"hero.png","timeDelay":"-7","numFrame":"3","width":"64","height":"48",
      "flags":"-1","maxLoops":"5","style":"2","useAlpha":"yes","alpha":"70000"}})");
  JReader cursor = doc.cursor();
  PictureRef pic;
  readPictureRef(cursor, "art", pic);
  EXPECT_EQ(doc.errors(), "");
  // The start value is true, so reading an object without this member actively clears it. Members
  // such as flags and maxLoops keep their start values when absent.
  EXPECT_FALSE(pic.allowCentering);

  RunContext ctx;
  ctx.design.artMap.rows = {{"hero.png", "target_hero.png"}};
  EXPECT_EQ(writeInObject(ctx, pic),
            pictureJson("CommonDib,SmallPicDib,TransBufferDib", "target_hero.png",
                        "      \"timeDelay\":\"-7\",\n"
                        "      \"numFrame\":\"3\",\n"
                        "      \"width\":\"64\",\n"
                        "      \"height\":\"48\",\n"
                        "      \"flags\":\"4294967295\",\n"
                        "      \"maxLoops\":\"5\",\n"
                        "      \"style\":\"2\",\n"
                        "      \"allowCentering\":\"false\",\n"
                        "      \"useAlpha\":\"true\",\n"
                        "      \"alpha\":\"4464\"\n"));
}

// "true" and "1" read as true; "false", "0" and the empty text read as false.
TEST(PictureRead, BooleansAndAbsentMembers) {
  struct Case {
    const char* json;
    bool allowCentering;
    bool useAlpha;
  } cases[] = {
      {R"({"p":{"picType":["SmallPicDib"],"allowCentering":"true","useAlpha":"false"}})", true, false},
      {R"({"p":{"picType":["SmallPicDib"],"allowCentering":"0","useAlpha":""}})", false, false},
      {R"({"p":{"picType":["SmallPicDib"],"allowCentering":"1","useAlpha":"true"}})", true, true},
  };
  for (const Case& c : cases) {
    ParsedJson doc(c.json);
    JReader cursor = doc.cursor();
    PictureRef pic;
    readPictureRef(cursor, "p", pic);
    EXPECT_EQ(pic.allowCentering, c.allowCentering) << c.json;
    EXPECT_EQ(pic.useAlpha, c.useAlpha) << c.json;
    // Members not in the source keep the start values.
    EXPECT_EQ(pic.flags, 4u) << c.json;
    EXPECT_EQ(pic.maxLoops, 1u) << c.json;
    EXPECT_EQ(pic.fileName, "") << c.json;
  }
}

// An absent object differs from an object with absent members: nothing in the record is touched,
// and allowCentering stays true.
TEST(PictureRead, AbsentObjectLeavesTheRecordAndTheCursor) {
  ParsedJson doc(R"({"other":{"picType":["CommonDib"]},"after":"x"})");
  JReader cursor = doc.cursor();
  // Keys may be missing from here on, so the search for "pic" leaves the error log empty.
  cursor.optional = true;
  PictureRef pic;
  pic.kinds = SmallPicDibFlag;
  pic.fileName = "kept.png";
  readPictureRef(cursor, "pic", pic);
  EXPECT_EQ(pic.kinds, SmallPicDibFlag);
  EXPECT_EQ(pic.fileName, "kept.png");
  EXPECT_TRUE(pic.allowCentering);
  // Finding "after" shows that the cursor is still on the root and did not step into "other".
  EXPECT_EQ(cursor.getString("after"), "x");
  EXPECT_EQ(doc.errors(), "");
}

// The object is there, so the kinds set beforehand are cleared even though it names none. The file
// name alone does not make a picture, and the writer then leaves the member out.
TEST(PictureRead, ObjectWithoutPicTypeHasNoPicture) {
  ParsedJson doc(R"({"pic":{"filename":"x.png"}})");
  JReader cursor = doc.cursor();
  cursor.optional = true;
  PictureRef pic;
  pic.kinds = SmallPicDibFlag;
  readPictureRef(cursor, "pic", pic);
  EXPECT_EQ(pic.kinds, 0u);
  RunContext ctx;
  EXPECT_EQ(writeInObject(ctx, pic), "{\n   \"before\":\"1\"\n}");
}

// Here the picture is a plain string and not an object. A name that is not empty gives the small
// picture kind with the other members at their start values; an empty or absent one gives no kind
// and so no member.
TEST(PictureRead, PictureNameIsASmallPicture) {
  ParsedJson doc(R"({"name":"hero.png","empty":""})");
  RunContext ctx;
  ctx.design.artMap.rows = {{"hero.png", "target_hero.png"}};
  struct Case {
    const char* key;
    PictureTypeFlags kinds;
    const char* written;  // null: no member
  } cases[] = {
      {"name", SmallPicDibFlag, "target_hero.png"},
      {"empty", 0, nullptr},
      {"absent", 0, nullptr},
  };
  for (const Case& c : cases) {
    // A new cursor for each key, because the call changes the cursor's optional setting.
    JReader cursor = doc.cursor();
    PictureRef pic;
    readPictureName(cursor, c.key, pic);
    EXPECT_EQ(pic.kinds, c.kinds) << c.key;
    // The setting is still on after the call. A caller that wants missing keys reported later has
    // to turn it off again.
    EXPECT_TRUE(cursor.optional) << c.key;
    std::string expected =
        c.written ? pictureJson("SmallPicDib", c.written, kFreshTail) : "{\n   \"before\":\"1\"\n}";
    EXPECT_EQ(writeInObject(ctx, pic), expected) << c.key;
  }
  // Covers the three reads together; the "absent" key must not have been reported.
  EXPECT_EQ(doc.errors(), "");
}

// The caller opens each element with beginElement but makes no closing call of its own for it
// before endArray. The file names are the only values given here; the remaining members come out
// with fixed texts, among them "used", which is true for a wall and false for a background set.
TEST(WallsAndBackgrounds, ElementsWithTheirConstantMembers) {
  std::string out = writeJson([](JWriter& w) {
    w.openObject();
    w.beginArray("walls");
    w.beginElement();
    writeWallDefinition(w, WallDefinition{"w.png", "d.png", "o.png"});
    w.endArray();
    w.beginArray("backgroundSets");
    w.beginElement();
    writeBackgroundSet(w, BackgroundSet{"bg.png"});
    w.endArray();
    w.endObject();
  });
  // The whole text is compared, so the order of the members and the three spaces per level are
  // part of what is checked.
  EXPECT_EQ(out,
            "{\n"
            "   \"walls\":[\n"
            "      {\n"
            "         \"wallFile\":\"w.png\",\n"
            "         \"wallFileName\":\"\",\n"
            "         \"doorFile\":\"d.png\",\n"
            "         \"overlayFile\":\"o.png\",\n"
            "         \"soundFile\":\"\",\n"
            "         \"avArtFile\":\"\",\n"
            "         \"used\":\"true\",\n"
            "         \"doorFirst\":\"false\",\n"
            "         \"drawAV\":\"true\",\n"
            "         \"unlockSpellID\":\"\",\n"
            "         \"blendOverlay\":\"0\",\n"
            "         \"blendAmount\":\"0\"\n"
            "      }\n"
            "   ],\n"
            "   \"backgroundSets\":[\n"
            "      {\n"
            "         \"backgroundFile\":\"bg.png\",\n"
            "         \"backgroundFileAlt\":\"\",\n"
            "         \"soundFile\":\"\",\n"
            "         \"suppressStepSound\":\"false\",\n"
            "         \"used\":\"false\",\n"
            "         \"startTime\":\"0\",\n"
            "         \"endTime\":\"0\",\n"
            "         \"useAltBackground\":\"false\",\n"
            "         \"useAlphaBlend\":\"false\",\n"
            "         \"alphaBlendPercent\":\"0\",\n"
            "         \"useTransparency\":\"false\"\n"
            "      }\n"
            "   ]\n"
            "}");
}

}  // namespace
}  // namespace zorv::test
