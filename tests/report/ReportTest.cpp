// The report page: design text embedded only as escaped JSON, the level files read back as
// written, and the page written by the output rules (whole or not at all, outputs unchanged).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestSupport.hpp"
#include "driver/Driver.hpp"
#include "report/LevelScan.hpp"
#include "report/PageText.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

std::string json(std::string_view text, size_t room = 1000) {
  std::string out;
  appendJsonString(out, text, room);
  return out;
}

TEST(ReportText, DesignTextIsJsonWithoutMarkupCharacters) {
  struct Case {
    std::string text;
    size_t room;
    std::string expected;
  } cases[] = {
      {"Great Hall", 1000, "\"Great Hall\""},
      {"</script><b a='1'>&amp;", 1000, "\"\\u003c/script\\u003e\\u003cb a='1'\\u003e\\u0026amp;\""},
      {"say \"hi\" \\ now", 1000, "\"say \\\"hi\\\" \\\\ now\""},
      {"tab\tline\nend\x7f", 1000, "\"tab\\u0009line\\u000aend\\u007f\""},
      // Line and paragraph separators end a line in older script parsers.
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9", 1000, "\"a\\u2028b\\u2029\""},
      // Stray bytes, an overlong form and a surrogate are no UTF-8.
      {"\xff\xc0\xaf\xed\xa0\x80x", 1000, "\"\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\\ufffdx\""},
      {"\xc3\xa9t\xc3\xa9", 1000, "\"\xc3\xa9t\xc3\xa9\""},
      // Cut at a character's start, never inside one.
      {"\xc3\xa9\xc3\xa9", 3, "\"\xc3\xa9\\u2026\""},
      {"abcdef", 3, "\"abc\\u2026\""},
      {"abc", 3, "\"abc\""},
  };
  for (const Case& c : cases) EXPECT_EQ(json(c.text, c.room), c.expected) << c.text;
}

// A converted level file read back: the head, every cell with its sides, zones, events with
// their triggers, and the wall and backdrop slots.
TEST(ReportScan, LevelFileOfTheSample) {
  ScratchDir dir;
  fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir.path(), fs::copy_options::recursive);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = runConverter({"--no-pause", dir.file("castle.json")});
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0);
  const std::string text = readFile(dir.file("Level001.txt"));
  const ScannedLevel level = scanLevelFile(text);
  ASSERT_TRUE(level.read);
  EXPECT_EQ(level.id, 1);
  EXPECT_EQ(level.name, "Castle Keep");
  EXPECT_EQ(level.width, 3);
  EXPECT_EQ(level.height, 2);
  ASSERT_EQ(level.cells.size(), 6u);
  const ScannedCell& first = level.cells[0];
  EXPECT_EQ(first.line, 365);
  EXPECT_EQ(level.backdropTexts.at(static_cast<size_t>(first.backdrop)), "1");
  EXPECT_EQ(first.zone, 1);
  EXPECT_EQ(first.sides[0].wall, 2);
  EXPECT_EQ(level.blocks.at(static_cast<size_t>(first.sides[0].block)), "Blocked");
  EXPECT_EQ(level.blocks.at(static_cast<size_t>(level.cells[1].sides[0].block)), "Locked, Key 1");
  EXPECT_EQ(level.cells[5].x, 2);
  EXPECT_EQ(level.cells[5].y, 1);
  ASSERT_GE(level.zones.size(), 2u);
  EXPECT_EQ(level.zones[0], std::make_pair(1, std::string("Great Hall")));
  ASSERT_EQ(level.entries.size(), 2u);
  EXPECT_EQ(level.entries[1].facing, "East");
  size_t events = 0;
  for (size_t at = 0; (at = text.find("\"general\":{", at)) != std::string::npos; ++at) ++events;
  ASSERT_EQ(level.events.size(), events);
  EXPECT_EQ(level.events[0].id, 11);
  EXPECT_EQ(level.events[0].type, "Give Treasure");
  EXPECT_EQ(level.events[0].trigger, "Always");
  EXPECT_EQ(level.events[0].line, 453);
  bool triggered = false;
  for (const ScannedEvent& e : level.events) triggered |= e.trigger == "Party has Special Item";
  EXPECT_TRUE(triggered);
  ASSERT_GE(level.walls.size(), 2u);
  EXPECT_EQ(level.walls[1].wallFile, "wall_castle1.png");
  EXPECT_EQ(level.walls[1].overlayFile, "overlay_castle1.png");
  ASSERT_GE(level.backgrounds.size(), 2u);
  EXPECT_EQ(level.backgrounds[1], "bg_castle_courtyard.png");
  const ScannedStart start = scanGlobalFile(readFile(dir.file("GlobalData.txt")));
  EXPECT_TRUE(start.read);
  EXPECT_EQ(start.level, 1);
  EXPECT_EQ(start.x, 1);
  EXPECT_EQ(start.y, 1);

  // Whatever a file holds, the scan ends: a file cut anywhere gives what is before the cut.
  for (size_t cut = 0; cut < text.size(); cut += 97) (void)scanLevelFile(std::string_view(text).substr(0, cut));
}

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = readFile(entry.path().string());
  return files;
}

struct Converted {
  int status;
  std::string out;
};

Converted convert(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Converted run{runConverter(args), {}};
  run.out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return run;
}

// The page changes nothing else: the same outputs and standard output with and without it; with
// --check it is the only file written; a run that a fatal error ends leaves none (nor a part of
// one); and it is never written over an input.
TEST(ReportPage, WrittenByTheOutputRules) {
  ScratchDir plain, reported, checked;
  for (const ScratchDir* dir : {&plain, &reported, &checked}) {
    fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir->path(), fs::copy_options::recursive);
  }
  const Converted without = convert({"--no-pause", plain.file("castle.json")});
  const std::string page = reported.file("report.html");
  const Converted with = convert({"--no-pause", "--report", page, reported.file("castle.json")});
  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(with.status, 0);
  EXPECT_EQ(with.out, without.out);
  std::map<std::string, std::string> files = filesIn(reported.path());
  const std::string html = files["report.html"];
  files.erase("report.html");
  EXPECT_EQ(files, filesIn(plain.path()));
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("\"Castle Keep\""), std::string::npos);
  EXPECT_EQ(html.find("://"), std::string::npos);  // names no place to load from
  EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");

  const auto before = filesIn(checked.path());
  const Converted check = convert({"--no-pause", "--check", "--report", checked.file("page.html"), checked.file("castle.json")});
  EXPECT_EQ(check.status, 2);  // the sample has problems
  auto after = filesIn(checked.path());
  EXPECT_FALSE(after["page.html"].empty());
  after.erase("page.html");
  EXPECT_EQ(after, before);

  writeFile(reported.file("castle.json"), "x");
  fs::remove(page);
  EXPECT_EQ(convert({"--no-pause", "--report", page, reported.file("castle.json")}).status, 1);
  EXPECT_FALSE(fs::exists(page));
  EXPECT_FALSE(fs::exists(page + ".part"));

  const std::string design = readFile(checked.file("castle.json"));
  EXPECT_EQ(convert({"--no-pause", "--check", "--report", checked.file("castle.json"), checked.file("castle.json")}).status, 1);
  EXPECT_EQ(readFile(checked.file("castle.json")), design);
}

}  // namespace
}  // namespace zorv::test
