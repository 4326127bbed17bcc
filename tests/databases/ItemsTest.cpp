/*
 * Checks how the "items" list of a design becomes items.txt and the list of item names in the
 * run's context. convert() runs convertItems on a JSON text in a scratch folder, and the tests
 * then look at the file and at ctx.design.itemNames, which itemNameExists searches. Rate of fire,
 * location packing and reading are tested by calling ItemRecord::write, packLocationName and
 * readItems directly. ctx.databaseStream is the state they share: write() sends its lines there,
 * and convertItems must find it null and leave it null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "databases/Items.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "platform/Version.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

// The header alone, as the golden case of empty lists expects it.
std::string emptyFile() { return goldenFile("databases_empty_lists", "expected/items.txt"); }

// The context is kept beside the outputs because the item names live in it and are looked up after
// the conversion.
struct Converted {
  std::string items;
  std::string console;
  std::string errors;
  RunContext ctx;
};

void convert(const std::string& json, Converted& run) {
  ParsedJson doc(json);
  ScratchDir dir;
  run.ctx.settings.outputFolder = dir.folder();
  run.ctx.design.buildDate = "Dec 20 2026";
  run.ctx.design.buildTime = "10:15:00";
  JReader items = rootListCursor(doc, "items");
  ConsoleCapture capture;
  convertItems(run.ctx, items);
  run.console = capture.takeConsole();
  run.items = readFile(dir.file("items.txt"));
  run.errors = doc.errors();
  EXPECT_EQ(run.ctx.databaseStream, nullptr);
}

// The golden case items_records checks the file and the reports of its design (its last item has
// nothing but a name and an id: every key is reported where it is read, and the empty slot and
// weapon type as untranslatable as well); here, what the run keeps of it: each record's line and
// the unique names that events look up.
TEST(Items, RecordsKeepTheirLinesAndUniqueNames) {
  const std::string design = goldenFile("items_records", "input/design.json");
  Converted run;
  convert(design, run);

  // convert() keeps no records, so the design is parsed a second time to see the line number
  // readItems gives each one.
  ParsedJson again(design);
  JReader items = rootListCursor(again, "items");
  ConsoleCapture quiet;
  const std::vector<ItemRecord> list = readItems(items);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].jsonLine, 3);
  EXPECT_EQ(list[5].jsonLine, 53);
  const struct {
    const char* name;
    bool exists;
  } names[] = {{"Sword|4", true}, {"Sword|7", true}, {"Sword", true},     {"Sword|9", false},
               {"Shield", false}, {"Shield|2", true}, {"Shield|3", true}, {"Arrows", true},
               {"arrows", false}, {"", false}};
  // The lookup compares whole names with their case: "Shield" is not found although "Shield|2" and
  // "Shield|3" are, nor is "arrows" beside "Arrows".
  for (const auto& n : names) EXPECT_EQ(itemNameExists(run.ctx, n.name), n.exists) << n.name;
}

// Two equal names both get "|" and their own id, and the new texts are compared again. Of three
// Swords the first two become "Sword|1" and "Sword|2", so the third has no equal left and stays
// "Sword". In the fourth row the first "A" becomes "A|1", which equals item 3, so these two end as
// "A|1|1" and "A|1|3". In the fifth row item 2 becomes "A|2" and item 1 keeps the same name.
TEST(Items, RepeatedNamesFollowTheFirstMatch) {
  const struct {
    std::vector<const char*> names;  // ids are 1, 2, 3... in order
    std::vector<const char*> final;
  } cases[] = {
      {{"Sword", "Sword", "Sword"}, {"Sword|1", "Sword|2", "Sword"}},
      {{"Sword", "Sword", "Sword", "Sword"}, {"Sword|1", "Sword|2", "Sword|3", "Sword|4"}},
      {{"A", "B", "A", "B"}, {"A|1", "B|2", "A|3", "B|4"}},
      {{"A", "A", "A|1"}, {"A|1|1", "A|2", "A|1|3"}},
      {{"A|2", "A", "A", "A|3"}, {"A|2", "A|2", "A|3|3", "A|3|4"}},
      {{"", ""}, {"|1", "|2"}},
  };
  for (const auto& c : cases) {
    std::string json = "{\"items\":[";
    for (size_t i = 0; i < c.names.size(); ++i) {
      json += std::string(i ? "," : "") + "{\"identified_name\":\"" + c.names[i] + "\",\"id\":\"" +
              std::to_string(i + 1) + "\"}";
    }
    json += "]}";
    Converted run;
    convert(json, run);
    ASSERT_EQ(run.ctx.design.itemNames.size(), c.final.size());
    size_t at = 0;
    for (size_t i = 0; i < c.final.size(); ++i) {
      EXPECT_EQ(run.ctx.design.itemNames[i], c.final[i]) << json;
      // Starting at the previous hit makes the name lines follow the order of the items. The line
      // ends on both sides keep "Sword" from matching "Sword|1".
      at = run.items.find(std::string("\r\nname = ") + c.final[i] + "\r\n", at);
      EXPECT_NE(at, std::string::npos) << c.final[i];
    }
  }
}

// The record is filled directly because JSON has no number for infinity or NaN. Converting a
// double outside the int range is undefined in C++, so such values must stop at the limits: 1e300
// gives 2147483647, and NaN gives 0.
TEST(Items, RateOfFireTruncatesTowardZeroWithinThe32BitRange) {
  const struct {
    double rate;
    const char* line;
  } cases[] = {
      {1.5, "ROF per round = 1"},
      {-0.5, "ROF per round = 0"},
      {-1.9, "ROF per round = -1"},
      {2147483647.9, "ROF per round = 2147483647"},
      {-2147483648.5, "ROF per round = -2147483648"},
      {1e300, "ROF per round = 2147483647"},
      {std::numeric_limits<double>::infinity(), "ROF per round = 2147483647"},
      {-std::numeric_limits<double>::infinity(), "ROF per round = -2147483648"},
      {std::numeric_limits<double>::quiet_NaN(), "ROF per round = 0"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    RunContext ctx;
    OutputFile out;
    ASSERT_TRUE(out.open(dir.file("items.txt"), "items.txt", OutputFile::Mode::Text));
    ctx.databaseStream = &out;
    ItemRecord record;
    record.rateOfFire = c.rate;
    record.write(ctx);
    // Closed before reading, so that the whole record is in the file.
    out.close();
    const std::string written = readFile(dir.file("items.txt"));
    EXPECT_NE(written.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << c.rate << "\n" << written;
  }
}

TEST(Items, PackedLocationNames) {
  // Six base-38 digits, most significant first: W=34 E=16 A=12 P=27 O=26 N=25.
  EXPECT_EQ(packLocationName("WEAPON"),
            ((((34u * 38 + 16) * 38 + 12) * 38 + 27) * 38 + 26) * 38 + 25);
  EXPECT_EQ(packLocationName("??????"), 0u);
  // A space is digit 1 and "0" is digit 2, below the letters, which start at A=12.
  EXPECT_EQ(packLocationName("     0"), ((((1u * 38 + 1) * 38 + 1) * 38 + 1) * 38 + 1) * 38 + 2);
  // Z is the highest digit, 37, so this is the largest result: 3010936383. It fits 32 bits only
  // when unsigned.
  EXPECT_EQ(packLocationName("ZZZZZZ"), 38u * 38 * 38 * 38 * 38 * 38 - 1);
}

TEST(Items, EmptyOrMissingListWritesTheHeaderOnly) {
  for (const char* json : {R"({"items":[]})", R"({"spells":[]})"}) {
    Converted run;
    convert(json, run);
    EXPECT_EQ(run.items, emptyFile()) << json;
    EXPECT_TRUE(run.ctx.design.itemNames.empty());
    EXPECT_FALSE(itemNameExists(run.ctx, ""));
  }
}

TEST(Items, SharedStreamInUseOrUncreatableFileEndsTheRun) {
  ScratchDir dir;
  OutputFile other;
  const struct {
    std::string folder;
    OutputFile* stream;
    std::string message;
  } cases[] = {
      {dir.folder(), &other, "Error: Internal error in items.  f not null\n"},
      {dir.folder() + "no-such-folder/", nullptr,
       "Error: Cannot open output file 'items.txt'\n" + fileWhereLine(dir.folder() + "no-such-folder/items.txt")},
  };
  for (const auto& c : cases) {
    ParsedJson doc(R"({"items":[{"identified_name":"Sword","id":"1"}]})");
    RunContext ctx;
    ctx.settings.outputFolder = c.folder;
    ctx.databaseStream = c.stream;
    JReader items = doc.cursor();
    items.enterList("items");
    ConsoleCapture capture;
    EXPECT_THROW(convertItems(ctx, items), ConversionAbort);
    EXPECT_EQ(capture.takeErrors(), c.message);
    EXPECT_EQ(capture.takeConsole(), std::string(banner) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("items.txt")));
    // The design has a Sword, yet a run that ends here has stored no name.
    EXPECT_TRUE(ctx.design.itemNames.empty());
  }
}

}  // namespace
}  // namespace zorv::test
