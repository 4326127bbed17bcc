/*
 * Checks how the "monsters" list becomes monsters.txt, and how the names kept from it later
 * replace built-in monster names. convert() runs convertMonsters in a scratch folder and returns
 * the file, the reports and ctx.design.monsterNames. Position links the two halves:
 * substituteBuiltInMonsterName finds a name in builtInMonsterNames and takes the design's name at
 * the same index, so the order of both lists matters. The failure tests call convertMonsters
 * themselves, to look at the context and the captured output after the exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "databases/Monsters.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// The header alone, as the golden case of empty lists expects it.
std::string emptyFile() { return goldenFile("databases_empty_lists", "expected/monsters.txt"); }

struct Converted {
  std::string monsters;
  std::string console;
  std::string errors;
  std::vector<std::string> names;
};

// Converts the root's "monsters" list the way the driver hands it over.
Converted convert(const std::string& json, std::vector<std::string> namesBefore = {}) {
  ParsedJson doc(json);
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder();
  ctx.design.buildDate = "Dec 20 2026";
  ctx.design.buildTime = "10:15:00";
  // Names put in beforehand show whether the conversion replaces the list or adds to it.
  ctx.design.monsterNames = std::move(namesBefore);
  JReader monsters = rootListCursor(doc, "monsters");
  ConsoleCapture capture;
  convertMonsters(ctx, monsters);
  Converted run;
  run.console = capture.takeConsole();
  run.monsters = readFile(dir.file("monsters.txt"));
  run.errors = doc.errors();
  // Copied out because the context ends with this function.
  run.names = ctx.design.monsterNames;
  EXPECT_EQ(ctx.databaseStream, nullptr);
  return run;
}

// The golden case monsters_records checks the file and the reports of its design (of its last
// record only class, name, read twice, and id are looked up before the attacks make every key
// optional); here, the names the run keeps of it for the built-in monster names.
TEST(Monsters, RecordsKeepTheirNames) {
  Converted run = convert(goldenFile("monsters_records", "input/design.json"));
  // The record with an empty name keeps its place, so that the index of a name stays the index of
  // its record.
  EXPECT_EQ(run.names, (std::vector<std::string>{"Orc Warrior", "Giant", ""}));
}

// Five words are known, and they give three sizes. Any other text, even the output word "medium"
// or a known word with another case or a leading space, gives an empty size.
TEST(Monsters, SizeWordsAreMatchedExactly) {
  const struct {
    const char* word;
    const char* size;
  } cases[] = {{"small", "small"}, {"tall", "medium"}, {"wide", "medium"}, {"big", "large"},
               {"huge", "large"},  {"Huge", ""},       {"Small", ""},      {" big", ""},
               {"medium", ""},     {"", ""}};
  for (const auto& c : cases) {
    Converted run = convert(std::string(R"({"monsters":[{"class":"c","name":"n","id":"1","size_icon":")") + c.word +
                      "\"}]}");
    // The search runs on to the next line's "morale = ", so an expected empty size matches only
    // when nothing follows "size = ".
    EXPECT_NE(run.monsters.find("\r\nsize = " + std::string(c.size) + "\r\nmorale = "), std::string::npos)
        << "size_icon '" << c.word << "'";
  }
}

TEST(Monsters, EmptyOrMissingListWritesTheHeaderOnly) {
  for (const char* json : {R"({"monsters":[]})", R"({"spells":[]})"}) {
    // "left over" must be gone afterwards, also when the design has no "monsters" key at all.
    Converted run = convert(json, {"left over"});
    EXPECT_EQ(run.monsters, emptyFile()) << json;
    EXPECT_TRUE(run.names.empty()) << json;
  }
}

TEST(Monsters, SharedStreamInUseIsAnInternalError) {
  ParsedJson doc(R"({"monsters":[]})");
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder();
  OutputFile other;
  ctx.databaseStream = &other;
  JReader monsters = doc.cursor();
  monsters.enterList("monsters");
  ConsoleCapture capture;
  EXPECT_THROW(convertMonsters(ctx, monsters), ConversionAbort);
  EXPECT_EQ(capture.takeErrors(), "Error: Internal error in Monsters.  f not null\n");
  EXPECT_EQ(capture.takeConsole(), std::string(banner) + "\n");
  // The check of the stream comes before the file is created, so the abort leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("monsters.txt")));
}

TEST(Monsters, UncreatableFileEndsTheRun) {
  ParsedJson doc(R"({"monsters":[]})");
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder() + "no-such-folder/";
  JReader monsters = doc.cursor();
  monsters.enterList("monsters");
  ConsoleCapture capture;
  EXPECT_THROW(convertMonsters(ctx, monsters), ConversionAbort);
  EXPECT_EQ(capture.takeErrors(),
            "Error: Cannot open output file 'monsters.txt'\n" + fileWhereLine(ctx.settings.outputFolder + "monsters.txt"));
  EXPECT_EQ(ctx.databaseStream, nullptr);
}

TEST(Monsters, AbortWhileWritingLeavesTheSharedStreamEmpty) {
  // An element that is not an object stops the run inside the walk.
  ParsedJson doc(R"({"monsters":[{"class":"a","name":"b","id":"1"}, "loose"]})");
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder();
  JReader monsters = doc.cursor();
  monsters.enterList("monsters");
  ConsoleCapture capture;
  EXPECT_THROW(convertMonsters(ctx, monsters), ConversionAbort);
  // The pointer must be cleared on the way out of the exception as well; left set, it would make
  // the next conversion with this context end with "f not null".
  EXPECT_EQ(ctx.databaseStream, nullptr);
}

// The entries are pinned by index because the index selects the design's name: moving "ORC" from 2
// would give it another monster's name. The names fill 0 to 126, and 127 is empty.
TEST(Monsters, BuiltInNameTableHasItsFixedEntries) {
  EXPECT_EQ(builtInMonsterNames[0], "KOBOLD");
  EXPECT_EQ(builtInMonsterNames[2], "ORC");
  EXPECT_EQ(builtInMonsterNames[76], "WARRIOR");
  EXPECT_EQ(builtInMonsterNames[108], "DROW AMAZON");
  EXPECT_EQ(builtInMonsterNames[126], "RAIZEL");
  EXPECT_EQ(builtInMonsterNames[127], "");
  for (size_t i = 0; i < 127; ++i) EXPECT_FALSE(builtInMonsterNames[i].empty()) << i;
}

// With 30 monsters the valid indexes are 0 to 29. "ORC" is at 2 and becomes "Design 2"; "DISPLACER
// BEAST" at 30 is one past the end and stays as it is, as does a text that differs in case or has
// a trailing space.
TEST(Monsters, BuiltInNamesTakeTheDesignNameAtTheSameIndex) {
  std::string json = R"({"monsters":[)";
  for (int i = 0; i < 30; ++i) {
    json += std::string(i ? "," : "") + R"({"class":"c","name":"Design )" + std::to_string(i) + R"(","id":"1"})";
  }
  json += "]}";
  Converted run = convert(json);
  ASSERT_EQ(run.names.size(), 30u);
  RunContext ctx;
  ctx.design.monsterNames = run.names;

  const struct {
    const char* name;
    const char* written;
    bool replaced;
  } cases[] = {
      {"ORC", "Design 2", true},
      {"KOBOLD", "Design 0", true},
      {"MINOTAUR", "Design 29", true},          // index 29, the last the design has
      {"DISPLACER BEAST", "DISPLACER BEAST", false},  // index 30
      {"DROW AMAZON", "DROW AMAZON", false},    // index 108
      {"orc", "orc", false},
      {"ORC ", "ORC ", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    // The function changes its argument in place, so each case needs a string of its own.
    std::string name = c.name;
    EXPECT_EQ(substituteBuiltInMonsterName(ctx, name), c.replaced) << c.name;
    EXPECT_EQ(name, c.written);
  }

  // Without design names even a known built-in name has nothing to take, and the string must stay
  // untouched.
  RunContext none;
  std::string orc = "ORC";
  EXPECT_FALSE(substituteBuiltInMonsterName(none, orc));
  EXPECT_EQ(orc, "ORC");
}

}  // namespace
}  // namespace zorv::test
