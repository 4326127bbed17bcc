/*
 * Checks how art map text becomes rows, and how wall, backdrop and picture names turn into files
 * and numbers. The load tests pass bytes through load(), which writes them to a scratch file, runs
 * loadArtMap under a ConsoleCapture and returns the console text, so rows and messages are
 * compared together. The lookup tests fill ctx.design.artMap.rows by hand and need no file. The
 * slot tests take their tables from parsed JSON or from literals and compare or search them. A
 * RunContext carries state from one load to the next, so sharing one changes the expected text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art/ArtMap.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

using Rows = std::vector<ArtMapRow>;

// Loads the bytes as "ZORVArtMap.txt" into ctx and returns the console text.
std::string load(RunContext& ctx, std::string_view bytes) {
  // Declared first and so destroyed last, after fclose has let go of the file inside the folder.
  ScratchDir dir;
  writeFile(dir.file("ZORVArtMap.txt"), bytes);
  // Binary mode hands CR, LF and NUL bytes to loadArtMap unchanged on Windows too, so the CR LF
  // case tests the loader and not the C library's text mode.
  std::FILE* f = std::fopen(dir.file("ZORVArtMap.txt").c_str(), "rb");
  EXPECT_NE(f, nullptr);
  // Collects the text of this one load. The prompt ends up in the returned string, while the wait
  // behind it goes on to the outer reporter and still reads a terminal.
  ConsoleCapture capture;
  loadArtMap(ctx, f);
  std::string console = capture.takeConsole();
  std::fclose(f);
  return console;
}

// A row is the run of quoted strings at the start of a line, with spaces or nothing between them.
// Anything else after a string gets the line reported, but the strings before it are kept:
// "a","b","c" leaves the row {a}. An unterminated string is a syntax error instead; "a" "b without
// its last quote still leaves {a}, while a line whose first string is unterminated leaves no row.
// Blank lines give neither a row nor a message.
TEST(ArtMapLoad, ReadsQuotedStringsAndReportsBadLines) {
  // Both lengths sit at the limit of one read, 998 characters. 996 letters and two quotes make 998
  // and load as one key. With 997 the closing quote is character 999: the first piece is
  // unterminated and the second is that lone quote with the line feed, so one line gives two
  // syntax errors.
  const std::string k996(996, 'k');
  const std::string k997(997, 'k');
  struct Case {
    const char* what;
    std::string file;
    Rows rows;
    // A message repeats the piece as read and adds a line feed, so a line with its own line feed
    // is followed by a blank line and a last line without one is not. Texts with NUL bytes need
    // explicit lengths: 22 characters of heading, 8 bytes of line and the added line feed make 31.
    std::string console;
  } cases[] = {
      {"spaces between strings", "\"a\" \"b\"   \"c\" \"d\"\n", {{"a", "b", "c", "d"}}, ""},
      {"strings back to back, leading spaces", "   \"a\"\"b\"\n", {{"a", "b"}}, ""},
      {"commas keep the first string",
       "\"a\",\"b\",\"c\"\n",
       {{"a"}},
       "Error reading string:\n\"a\",\"b\",\"c\"\n\n"},
      {"tab before the first quote", "\t\"a\" \"b\"\n", {}, "Error reading string:\n\t\"a\" \"b\"\n\n"},
      {"empty line and spaces", "\n      \n\"x\"\n", {{"x"}}, ""},
      {"empty key", "\"\"\n", {{""}}, ""},
      {"CR LF reads as LF", "\"a\" \"b\"\r\n\"c\",\r\n", {{"a", "b"}, {"c"}},
       "Error reading string:\n\"c\",\n\n"},
      {"lone CR is a character", "\"a\"\r\"b\"\n", {{"a"}}, "Error reading string:\n\"a\"\r\"b\"\n\n"},
      {"last line without line feed", "\"a\"\n\"b\" x", {{"a"}, {"b"}}, "Error reading string:\n\"b\" x\n"},
      {"NUL is data", std::string("\"a\0b\" \0\n", 8), {{std::string("a\0b", 3)}},
       std::string("Error reading string:\n\"a\0b\" \0\n\n", 31)},
      {"unterminated string",
       "\"a\" \"b\n\"c\"\n",
       {{"a"}, {"c"}},
       "syntax error in string:\n\"a\" \"b\n\nPress Enter -->"},
      {"998 characters fit one piece", "\"" + k996 + "\"\n\"z\"\n", {{k996}, {"z"}}, ""},
      {"a longer line is read as two",
       "\"" + k997 + "\"\n",
       {},
       "syntax error in string:\n\"" + k997 + "\nPress Enter -->syntax error in string:\n\"\n\n"},
      {"spaces up to the limit, then a string", std::string(998, ' ') + "\"z\"\n", {{"z"}}, ""},
  };
  for (const Case& c : cases) {
    // A new context for each case brings the prompt back. Two cases expect "Press Enter -->" after
    // their first syntax error, and a shared context would show it only for the earlier one.
    RunContext ctx;
    // This row must be gone afterwards, even when the file yields none: a load replaces the list
    // and does not append to it.
    ctx.design.artMap.rows = {{"stale"}};
    std::string console = load(ctx, c.file);
    EXPECT_EQ(ctx.design.artMap.rows, c.rows) << c.what;
    EXPECT_EQ(console, c.console) << c.what;
  }
}

// Three unterminated strings over two files, with one good row among them. Loaded into the same
// context they give three messages but a single prompt, after the first.
constexpr const char* kTwoBadFiles[] = {"\"a\n\"ok\"\n\"b\n", "\"c\n"};
constexpr const char* kTwoBadFilesConsole =
    "syntax error in string:\n\"a\n\nPress Enter -->"
    "syntax error in string:\n\"b\n\n"
    "syntax error in string:\n\"c\n\n";

#ifndef _WIN32
TEST(ArtMapLoad, WaitsForEnterOnceInTheWholeRunOnATerminal) {
  TerminalStdin terminal("first\nsecond\n");
  ASSERT_TRUE(terminal.ok());
  RunContext ctx;
  std::string console = load(ctx, kTwoBadFiles[0]);
  console += load(ctx, kTwoBadFiles[1]);
  EXPECT_EQ(console, kTwoBadFilesConsole);
  // The one wait took "first". A second wait, in either file, would have taken this line as well.
  EXPECT_EQ(terminal.unread(), "second\n");
  // The "ok" row of the first file is gone because the second load replaced the rows and had none
  // of its own.
  EXPECT_TRUE(ctx.design.artMap.rows.empty());
}
#endif

// Standard input that is not a terminal (a pipe, a file, a list read by a loop) is never read:
// the prompt is shown and the run goes on.
TEST(ArtMapLoad, PromptsWithoutReadingWhatIsNotATerminal) {
  ScratchDir dir;
  writeFile(dir.file("stdin.txt"), "first\nsecond\n");
  // Puts a regular file behind this process's standard input. A wait that did not check for a
  // terminal would eat its first line.
  ASSERT_NE(std::freopen(dir.file("stdin.txt").c_str(), "r", stdin), nullptr);
  RunContext ctx;
  std::string console = load(ctx, kTwoBadFiles[0]);
  console += load(ctx, kTwoBadFiles[1]);
  std::string rest;
  // Reads what the loads left, which must be the whole file. An int holds EOF apart from every
  // byte value.
  for (int ch; (ch = std::fgetc(stdin)) != EOF;) rest.push_back(static_cast<char>(ch));
  // Moves standard input off the scratch file before dir removes it, and leaves an empty input to
  // the tests that follow in this process.
  ASSERT_NE(std::freopen(kNullDevice, "r", stdin), nullptr);
  EXPECT_EQ(console, kTwoBadFilesConsole);
  EXPECT_EQ(rest, "first\nsecond\n");
}

TEST(ArtMapLookup, FirstRowWithTheKeyWins) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"pic", "first.png"}, {"other"}, {"pic", "second.png"}};
  const ArtMapRow* row = findArtMapRow(ctx, "pic");
  ASSERT_NE(row, nullptr);
  // The result points at the row inside the context and not at a copy, so it must not be kept
  // across a change of the rows.
  EXPECT_EQ(row, &ctx.design.artMap.rows[0]);
  // Keys are compared by case and over their full length, so neither "Pic" nor the prefix "pi"
  // finds "pic".
  EXPECT_EQ(findArtMapRow(ctx, "Pic"), nullptr);
  EXPECT_EQ(findArtMapRow(ctx, "pi"), nullptr);
}

// Slot k of Wall_n lands at index 5 * (n - 1) + k, after "none" at index 0. Wall_3 thus starts at
// 5 * 2 + 1 = 11, and Wall_2, given as "none", leaves 6 to 10 empty so that the later walls keep
// their places.
TEST(WallSlots, SetsFillFiveSlotsEachAndNoneOrAbsentLeaveThemEmpty) {
  ParsedJson doc(R"({"art_slots":{"Wall_1":"Castle Walls","Wall_2":"none","Wall_3":"Cave"}})");
  JReader slotsCursor = doc.cursor();
  ASSERT_TRUE(slotsCursor.enterObject("art_slots"));
  WallSlotTable slots = buildWallSlotTable(slotsCursor);
  WallSlotTable expected = {"none", "Castle Walls - slot 1", "Castle Walls - slot 2", "Castle Walls - slot 3",
                            "Castle Walls - slot 4", "Castle Walls - slot 5", "", "", "", "", "",
                            "Cave - slot 1", "Cave - slot 2", "Cave - slot 3", "Cave - slot 4",
                            "Cave - slot 5"};
  EXPECT_EQ(slots, expected);

  ParsedJson empty(R"({"art_slots":{}})");
  JReader emptyCursor = empty.cursor();
  ASSERT_TRUE(emptyCursor.enterObject("art_slots"));
  ConsoleCapture capture;
  WallSlotTable none = buildWallSlotTable(emptyCursor);
  // Absent walls are normal input: neither the console nor the error log may mention them.
  EXPECT_EQ(capture.takeConsole(), "");
  EXPECT_EQ(empty.errors(), "");
  EXPECT_EQ(none, WallSlotTable{"none"});
}

// Numbers count from 1: "none" at index 0 is 1, and "C - slot 5" at index 15 is 16. An empty name
// matches the first empty entry, index 6 in the filled table, hence 7. An unknown name also gives
// 1, the number of "none", so only the message tells the two apart.
TEST(WallSlots, WallNumberIsTheFirstEqualEntryPlusOne) {
  WallSlotTable filled = {"none", "A - slot 1", "A - slot 2", "A - slot 3", "A - slot 4", "A - slot 5",
                          "", "", "", "", "",
                          "C - slot 1", "C - slot 2", "C - slot 3", "C - slot 4", "C - slot 5"};
  WallSlotTable firstAbsent = {"none"};
  struct Case {
    const WallSlotTable* slots;
    const char* name;
    int32_t number;
    const char* console;
  } cases[] = {
      {&filled, "none", 1, ""},
      {&filled, "A - slot 1", 2, ""},
      {&filled, "C - slot 5", 16, ""},
      {&filled, "", 7, ""},
      {&firstAbsent, "", 2, ""},
      {&filled, "B - slot 1", 1, "Cannot determine wall graphic mapping for B - slot 1\n"},
      {&filled, "a - slot 1", 1, "Cannot determine wall graphic mapping for a - slot 1\n"},
  };
  for (const Case& c : cases) {
    // The index over a level's table answers as the table itself, a miss reported once.
    const WallSlotIndex index(*c.slots);
    for (bool indexed : {false, true}) {
      ConsoleCapture capture;
      EXPECT_EQ(indexed ? index.numberOf(c.name) : wallNumberOf(c.name, *c.slots), c.number) << c.name;
      EXPECT_EQ(capture.takeConsole(), c.console) << c.name << (indexed ? ", indexed" : "");
    }
  }
  // Slots of one length and last character, the same text twice among them.
  const WallSlotTable crowded = {"none", "A - slot 1", "B - slot 1", "A - slot 1", "AB - slot 1", "C - slot 1"};
  const WallSlotIndex index(crowded);
  // Each of these names is in the table, the empty one through the unfilled entries after index 5.
  // "A - slot 1" stands at 1 and 3, and the index must answer 2 for it, as the plain search does.
  for (const char* name : {"A - slot 1", "B - slot 1", "C - slot 1", "AB - slot 1", "none", ""}) {
    ConsoleCapture capture;
    EXPECT_EQ(index.numberOf(name), wallNumberOf(name, crowded)) << name;
  }
}

// backdrop_n goes to index n. The absent backdrop_2 and the "none" of backdrop_3 take the default
// set, while the empty text of backdrop_4 is a value of its own and stays empty. With overland 0
// the default is itself empty.
TEST(BackdropSlots, AbsentOrNoneTakeTheLevelsDefaultSet) {
  ParsedJson doc(R"({"art_slots":{"backdrop_1":"Forest","backdrop_3":"none","backdrop_4":""}})");
  struct Case {
    int32_t overland;
    int32_t id;
    BackdropSlotTable slots;
  } cases[] = {
      {1, 3, {"none", "Forest", "Web Realm", "Web Realm", ""}},
      {0, 3, {"none", "Forest", "", "", ""}},
      {1, 1, {"none", "Forest", "Western Cormyr", "Western Cormyr", ""}},
  };
  for (const Case& c : cases) {
    JReader cursor = doc.cursor();
    ASSERT_TRUE(cursor.enterObject("art_slots"));
    EXPECT_EQ(buildBackdropSlotTable(cursor, c.overland, c.id), c.slots) << c.overland << " " << c.id;
  }
  // The missing backdrop_2 was looked up in every case without a line in the error log.
  EXPECT_EQ(doc.errors(), "");
}

// Any nonzero overland value counts, as -2 shows. Ids 1, 3 and 4 have their own sets here, and the
// other ids tried, 0 and -1 included, share "Moonsea Realms".
TEST(BackdropSlots, DefaultArtSetByLevelId) {
  struct Case {
    int32_t overland;
    int32_t id;
    const char* set;
  } cases[] = {
      {0, 1, ""},          {0, 3, ""},           {1, 1, "Western Cormyr"}, {1, 2, "Moonsea Realms"},
      {1, 3, "Web Realm"}, {1, 4, "Southern Ksoh"}, {1, 5, "Moonsea Realms"}, {1, 0, "Moonsea Realms"},
      {1, -1, "Moonsea Realms"}, {-2, 4, "Southern Ksoh"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultBackdropArtSet(c.overland, c.id), c.set) << c.overland << " " << c.id;
  }
}

// Unlike the wall numbers this is the plain index, so "Forest" at 1 and 4 gives 1. An empty name
// gives 0 and not 2, where the table has an empty entry. A miss gives 0 too, but with a message.
TEST(BackdropSlots, IndexOfABackdropName) {
  BackdropSlotTable slots = {"none", "Forest", "", "Web Realm", "Forest"};
  struct Case {
    const char* name;
    int32_t index;
    const char* console;
  } cases[] = {
      {"none", 0, ""},
      {"", 0, ""},
      {"Forest", 1, ""},
      {"Web Realm", 3, ""},
      {"Desert", 0, "Cannot map backdrop name 'Desert'\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(backdropIndexOf(c.name, slots), c.index) << c.name;
    EXPECT_EQ(capture.takeConsole(), c.console) << c.name;
  }
}

// The rows "" and "none" exist so that a lookup that should not happen would be seen.
RunContext mappedContext() {
  RunContext ctx;
  // The key comes first, then the wall, door and overlay files; backdrops and pictures use the
  // second string only. The second "Castle - slot 1" shows up as later.png if the first row does
  // not win, and "Bare" and "lonely.png" have no file at all.
  ctx.design.artMap.rows = {
      {""},
      {"none", "none_wall.png", "none_door.png", "none_overlay.png"},
      {"Castle - slot 1", "wall1.png", "door1.png", "overlay1.png"},
      {"Castle - slot 2", "wall2.png"},
      {"Castle - slot 1", "later.png", "later.png", "later.png"},
      {"Forest", "forest.png", "forest_alt.png"},
      {"Bare"},
      {"portrait.png", "target_portrait.png", "extra"},
      {"lonely.png"},
  };
  return ctx;
}

// Files a row does not have come back empty without a message, as for "Castle - slot 2". Only a
// name without a row is reported.
TEST(ArtMapLookup, WallSlotGraphics) {
  RunContext ctx = mappedContext();
  struct Case {
    const char* slot;
    const char* wall;
    const char* door;
    const char* overlay;
    const char* console;
  } cases[] = {
      {"Castle - slot 1", "wall1.png", "door1.png", "overlay1.png", ""},
      {"Castle - slot 2", "wall2.png", "", "", ""},
      {"Castle - slot 3", "", "", "", "Cannot determine Art Mapping for Castle - slot 3\n"},
      {"", "", "", "", ""},
      {"none", "", "", "", ""},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    WallSlotGraphics files = mapWallSlotGraphics(ctx, c.slot);
    EXPECT_EQ(capture.takeConsole(), c.console) << c.slot;
    EXPECT_EQ(files.wallFile, c.wall) << c.slot;
    EXPECT_EQ(files.doorFile, c.door) << c.slot;
    EXPECT_EQ(files.overlayFile, c.overlay) << c.slot;
  }
}

// A name without a row is returned unchanged. It passes silently when it ends in ".png" in lower
// case; "sky.PNG" and the bare "png" are reported. A row without a file gives an empty result and
// no message.
TEST(ArtMapLookup, BackdropGraphic) {
  RunContext ctx = mappedContext();
  struct Case {
    const char* name;
    const char* file;
    const char* console;
  } cases[] = {
      {"Forest", "forest.png", ""},
      {"Bare", "", ""},
      {"", "", ""},
      {"none", "", ""},
      {"sky.png", "sky.png", ""},
      {"sky.bmp", "sky.bmp", "Cannot map background named 'sky.bmp' to a graphic file\n"},
      {"sky.PNG", "sky.PNG", "Cannot map background named 'sky.PNG' to a graphic file\n"},
      {"png", "png", "Cannot map background named 'png' to a graphic file\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(mapBackdropGraphic(ctx, c.name), c.file) << c.name;
    EXPECT_EQ(capture.takeConsole(), c.console) << c.name;
  }
}

TEST(ArtMapLookup, PictureFile) {
  RunContext ctx = mappedContext();
  struct Case {
    const char* name;
    const char* file;
    const char* console;
  } cases[] = {
      {"portrait.png", "target_portrait.png", ""},
      {"lonely.png", "lonely.png", "Cannot map picture for 'lonely.png'\n"},
      {"missing.png", "missing.png", "Unable to map graphic for picture 'missing.png'\n"},
  };
  for (const Case& c : cases) {
    std::string file = c.name;
    ConsoleCapture capture;
    // One string serves as both the name and the result, so mapPictureFile has to finish with the
    // name before it overwrites it. On a failed lookup the name stays as it was, and the message
    // quotes it.
    mapPictureFile(ctx, file, file);
    EXPECT_EQ(capture.takeConsole(), c.console) << c.name;
    EXPECT_EQ(file, c.file) << c.name;
  }
}

}  // namespace
}  // namespace zorv::test
