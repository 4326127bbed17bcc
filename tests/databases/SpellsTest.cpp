/*
 * Checks how the "spells" list becomes spells.txt, mainly how the words of the design are
 * translated into the words of a record. convert() runs convertSpells on a JSON text in a scratch
 * folder and returns the file, the console text and the reader's errors. The table test feeds it
 * one spell with a single key at a time and searches the file for the resulting line. The failure
 * test calls convertSpells directly, since the run must end with an exception there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "databases/Spells.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// The header alone, as the golden case of empty lists expects it.
std::string emptyFile() { return goldenFile("databases_empty_lists", "expected/spells.txt"); }

struct Converted {
  std::string spells;
  std::string console;
  std::string errors;
};

Converted convert(const std::string& json) {
  ParsedJson doc(json);
  ScratchDir dir;
  RunContext ctx;
  ctx.settings.outputFolder = dir.folder();
  ctx.design.buildDate = "Dec 20 2026";
  ctx.design.buildTime = "10:15:00";
  JReader spells = rootListCursor(doc, "spells");
  ConsoleCapture capture;
  convertSpells(ctx, spells);
  Converted run;
  run.console = capture.takeConsole();
  run.spells = readFile(dir.file("spells.txt"));
  run.errors = doc.errors();
  // convertSpells must give the shared stream back as null, because it refuses to start when the
  // pointer is set.
  EXPECT_EQ(ctx.databaseStream, nullptr);
  return run;
}

// What an unknown word gives depends on the key: save_result falls back to "none", spell_book and
// target_type leave the value empty, and save_vs drops the whole line. The last two keys test for
// one word: target_friendly is yes for "1" alone, so "01" and "true" give no, and
// non_combat_targeting is no for "none" alone, so "None" gives yes.
TEST(Spells, TranslationTablesMatchExactly) {
  const struct {
    const char* key;
    const char* value;
    const char* line;  // the record line the value gives; nullptr: the key's line is left out
  } cases[] = {
      {"save_result", "no_save_possible", "save result = none"},
      {"save_result", "save_negates", "save result = negates"},
      {"save_result", "save_for_half_dmg", "save result = half damage"},
      {"save_result", "special_save", "save result = use THAC0"},
      {"save_result", "SAVE_NEGATES", "save result = none"},
      {"spell_book", "cleric", "cast by = cleric"},
      {"spell_book", "magic-user", "cast by = magicUser"},
      {"spell_book", "druid", "cast by = cleric"},
      {"spell_book", "device", "cast by = magicUser"},
      {"spell_book", "magic user", "cast by = "},
      {"save_vs", "save_vs_poison", "save versus = Par/Pois/DM"},
      {"save_vs", "save_vs_spell", "save versus = spell"},
      {"save_vs", "save_vs_Spell", nullptr},
      {"save_vs", "", nullptr},
      {"target_type", "self", "targeting type = self"},
      {"target_type", "select_by_target_count", "targeting type = selectByCount"},
      {"target_type", "select_area_line_end", "targeting type = arealinepickend"},
      {"target_type", "select_area_cone", "targeting type = areacone"},
      {"target_type", "select_area_square", "targeting type = areasquare"},
      {"target_type", "select_area_circle", "targeting type = areacircle"},
      {"target_type", "selectByCount", "targeting type = "},
      {"target_friendly", "1", "can target friend = yes"},
      {"target_friendly", "true", "can target friend = no"},
      {"target_friendly", "01", "can target friend = no"},
      {"non_combat_targeting", "none", "in camp = no"},
      {"non_combat_targeting", "None", "in camp = yes"},
      {"non_combat_targeting", "party", "in camp = yes"},
  };
  for (const auto& c : cases) {
    Converted run = convert(std::string(R"({"spells":[{")") + c.key + "\":\"" + c.value + "\"}]}");
    // Where no line is expected, the search is for "save versus = " with any value, so that any
    // such line fails the case. The other cases include the line end, so "cast by = " matches an
    // empty value only.
    const std::string line = c.line ? std::string("\r\n") + c.line + "\r\n" : "\r\nsave versus = ";
    // Both sides are yes or no: the text must be found exactly when the case names a line.
    EXPECT_EQ(run.spells.find(line) != std::string::npos, c.line != nullptr) << c.key << " '" << c.value << "'";
  }
}

TEST(Spells, EmptyListWritesTheHeaderOnly) {
  // The second text has no "spells" key, and a missing list must give the same file as an empty
  // one.
  for (const char* json : {R"({"spells":[]})", R"({"monsters":[]})"}) {
    Converted run = convert(json);
    EXPECT_EQ(run.spells, emptyFile()) << json;
  }
}

// Each row breaks one precondition: the first has a free folder but a stream already set, the
// second a null stream but a folder that does not exist. The list is empty in both, so the run
// ends even with no spell to write.
TEST(Spells, SharedStreamInUseOrUncreatableFileEndsTheRun) {
  ScratchDir dir;
  OutputFile other;
  const struct {
    std::string folder;
    OutputFile* stream;
    std::string message;
  } cases[] = {
      {dir.folder(), &other, "Error: Internal error in Spells.  f not null\n"},
      {dir.folder() + "no-such-folder/", nullptr,
       "Error: Cannot open output file 'spells.txt'\n" + fileWhereLine(dir.folder() + "no-such-folder/spells.txt")},
  };
  for (const auto& c : cases) {
    ParsedJson doc(R"({"spells":[]})");
    RunContext ctx;
    ctx.settings.outputFolder = c.folder;
    ctx.databaseStream = c.stream;
    JReader spells = doc.cursor();
    spells.enterList("spells");
    ConsoleCapture capture;
    EXPECT_THROW(convertSpells(ctx, spells), ConversionAbort);
    EXPECT_EQ(capture.takeErrors(), c.message);
    // The console gets the banner alone; the reason for the abort goes to the error output.
    EXPECT_EQ(capture.takeConsole(), std::string(banner) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("spells.txt")));
  }
}

}  // namespace
}  // namespace zorv::test
