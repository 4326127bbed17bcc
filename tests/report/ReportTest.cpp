// The report page: design text embedded only as escaped JSON, the level files read back as
// written, and the page written by the output rules (whole or not at all, outputs unchanged).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "driver/Driver.hpp"
#include "report/PageCode.hpp"
#include "report/PageText.hpp"
#include "report/Sha256.hpp"
#include "run/LevelPictures.hpp"
#include "TestSupport.hpp"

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

TEST(ReportText, Sha256OfKnownTexts) {
  struct Case {
    std::string text;
    const char* base64;
  } cases[] = {
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
      {std::string(1000, 'a'), "Qe3s5C1j6Nm/UVqbppMuHCDLyfWl0TRkWttdsblzfqM="},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256Base64(c.text), c.base64) << c.text.size();
}

// The cells' values as the level writers put them and as the page's script reads them back.
TEST(ReportText, CellValuesInOneCharacterOrBetweenDots) {
  std::string cells;
  for (const int32_t v : {0, 1, 25, 26, 63, 64, -1, 1000}) LevelPicture::putValue(cells, v);
  EXPECT_EQ(cells, "ABZa_.64..-1..1000.");
  EXPECT_NE(kPageScript.find(std::string("\"") + LevelPicture::kDigits + "\""), std::string_view::npos);
}

// The strings of the list that follows key (none holds a quote).
std::vector<std::string> stringsAfter(const std::string& text, const std::string& key) {
  std::vector<std::string> strings;
  size_t at = text.find(key);
  if (at == std::string::npos) return strings;
  at += key.size();
  while (at < text.size() && text[at] == '"') {
    const size_t end = text.find('"', at + 1);
    strings.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
    if (at < text.size() && text[at] == ',') ++at;
  }
  return strings;
}

// A level's part of the page holds what its file holds: the head, every cell with its sides (as
// rows of the level's tables of backdrops and blockages), zones, events with their triggers, the
// wall and backdrop slots; with --check too, which writes no level file.
TEST(ReportPage, LevelsAsTheirFilesHoldThem) {
  ScratchDir dir;
  fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir.path(), fs::copy_options::recursive);
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "--check" : "writing");
    ConsoleCapture capture;  // the run's texts stay out of the test's output
    std::vector<std::string> args{"--no-pause", "--report", dir.file("page.html"), dir.file("castle.json")};
    if (check) args.insert(args.begin(), "--check");
    runConverter(args);
    const std::string page = readFile(dir.file("page.html"));
    const size_t level = page.find("{\"file\":\"Level001.txt\"");
    ASSERT_NE(level, std::string::npos);
    const std::string part = page.substr(level, page.find("{\"file\":\"Level002.txt\"") - level);
    for (const char* held : {
             "\"id\":1,\"line\":295,\"w\":3,\"h\":2,\"overland\":0,\"name\":\"Castle Keep\"",
             "\"walls\":[[\"\",\"\",\"\"],[\"wall_castle1.png\",\"door_castle1.png\",\"overlay_castle1.png\"],",
             "\"backs\":[\"\",\"bg_castle_courtyard.png\",",
             "\"zones\":[[1,\"Great Hall\"],[2,\"Zone 2\"],[9,\"Zone 9\"],",
             "\"entries\":[[1,\"North\",1,1],[2,\"East\",0,0]]",
             "\"events\":[[11,0,0,0,0,453],",
             "\"types\":[\"Give Treasure\",",
             "\"triggers\":[\"Always\",",
             "\"Party has Special Item\"",
         }) {
      EXPECT_NE(part.find(held), std::string::npos) << held << "\n" << part;
    }
    // (0,0): backdrop "1", zone 1, north wall 2 blocked, east and south 1 open, west 2 blocked;
    // (1,0): north wall 3 "Locked, Key 1". The texts are rows of the level's tables.
    const std::vector<std::string> backdrops = stringsAfter(part, "\"bd\":[");
    const std::vector<std::string> blocks = stringsAfter(part, "\"blocks\":[");
    const std::string cells = part.substr(part.find("\"cells\":\"") + 9, 60);
    auto value = [&](size_t i) { return static_cast<size_t>(std::string_view(LevelPicture::kDigits).find(cells.at(i))); };
    auto text = [](const std::vector<std::string>& table, size_t row) { return row < table.size() ? table[row] : "?"; };
    EXPECT_EQ(text(backdrops, value(0)), "1");
    EXPECT_EQ(value(1), 1u);
    EXPECT_EQ(value(2), 2u);
    EXPECT_EQ(text(blocks, value(3)), "Blocked");
    EXPECT_EQ(text(blocks, value(5)), "Open");
    EXPECT_EQ(value(8), 2u);
    EXPECT_EQ(text(blocks, value(9)), "Blocked");
    EXPECT_EQ(value(12), 3u);
    EXPECT_EQ(text(blocks, value(13)), "Locked, Key 1");
    if (!check) {
      // As many events as the level file holds.
      const std::string file = readFile(dir.file("Level001.txt"));
      size_t events = 0, marked = 0;
      for (size_t at = 0; (at = file.find("\"general\":{", at)) != std::string::npos; ++at) ++events;
      const std::string list = part.substr(part.find("\"events\":["), part.find("\"types\":[") - part.find("\"events\":["));
      for (size_t at = 0; (at = list.find("[", at)) != std::string::npos; ++at) ++marked;
      --marked;  // the list's own bracket
      EXPECT_EQ(marked, events);
    }
  }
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
  ConsoleCapture capture;
  Converted run{runConverter(args), {}};
  run.out = capture.takeConsole();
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

// Markup, quotes, "</script>" and a very long text in the design's names and in the problems
// they cause stay data: the page holds only its own two scripts, its data no '<', '>' or '&',
// and a megabyte name is cut. (The browser test shows that nothing of them runs.)
TEST(ReportPage, HostileDesignTextStaysData) {
  ScratchDir dir;
  fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir.path(), fs::copy_options::recursive);
  const std::string hostile = "</script><script>alert(1)</script><img src=x onerror=\\\"alert(2)\\\"> & '<!--";
  std::string design = readFile(dir.file("castle.json"));
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = design.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    design.replace(at, from.size(), to);
  };
  replace("\"name\": \"Castle Keep\"", "\"name\": \"" + hostile + std::string(1 << 20, 'x') + "\"");
  replace("\"name\": \"Great Hall\"", "\"name\": \"" + hostile + "\"");
  replace("\"Wall_1\": \"Castle Walls\"", "\"Wall_1\": \"" + hostile + "\"");
  replace("\"type\": \"Give Treasure\"", "\"type\": \"" + hostile + "\"");
  writeFile(dir.file("castle.json"), design);
  {
    ConsoleCapture capture;
    runConverter({"--no-pause", "--report", dir.file("page.html"), dir.file("castle.json")});
  }
  const std::string page = readFile(dir.file("page.html"));
  const std::string open = "<script type=\"application/json\" id=\"zorv-data\">";
  const size_t start = page.find(open);
  ASSERT_NE(start, std::string::npos);
  const size_t end = page.find("</script>", start);
  const std::string data = page.substr(start + open.size(), end - start - open.size());
  EXPECT_EQ(data.find_first_of("<>&\n"), std::string::npos);
  EXPECT_NE(data.find("\\u003c/script\\u003e\\u003cscript\\u003ealert(1)"), std::string::npos);
  EXPECT_NE(data.find("Unknown event type"), std::string::npos);
  size_t scripts = 0;
  for (size_t at = 0; (at = page.find("<script", at)) != std::string::npos; ++at) ++scripts;
  EXPECT_EQ(scripts, 2u);
  EXPECT_LT(page.size(), 200000u);
}

}  // namespace
}  // namespace zorv::test
