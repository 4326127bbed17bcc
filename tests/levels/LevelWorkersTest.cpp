// Levels converted side by side must leave exactly what converting them one after another
// leaves: every file, the console, standard error and the exit status, also when a level ends
// the run part-way or a level's file cannot be created.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/Driver.hpp"
#include "levels/Levels.hpp"
#include "LevelTestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
};

struct Design {
  std::string json;
  std::string artMap;
  std::vector<std::string> folders;  // made in the input folder before the run
  std::map<std::string, std::string> files;  // written there before the run
};

// With diagnose, the run also writes "diagnostics.txt" (its design path made "DIR" as above).
// early: whether levels may be converted while the design is read; played: whether they were.
RunResult convertWith(unsigned workers, const Design& design, bool diagnose = false, bool early = true,
                      bool* played = nullptr) {
  ScratchDir dir;
  writeFile(dir.file("design.json"), design.json);
  writeFile(dir.file("ZORVArtMap.txt"), design.artMap);
  for (const std::string& folder : design.folders) fs::create_directory(dir.file(folder));
  for (const auto& [name, bytes] : design.files) writeFile(dir.file(name), bytes);
  RunResult run;
  ConsoleCapture capture;
  std::vector<std::string> args{dir.file("design.json")};
  if (diagnose) args.insert(args.begin(), {"--diagnostics", dir.file("diagnostics.txt")});
  run.status = runConverter(args, RunOptions{workers, early});
  if (played) {
    const std::vector<std::string>& traces = capture.traces();
    *played = std::find(traces.begin(), traces.end(), "early levels played back") != traces.end();
  }
  run.err = capture.takeErrors();
  // The where-line of a file names the scratch folder, which differs from run to run (and is
  // followed by the system's own separator).
  const std::string folder = dir.path().string();
  for (size_t at; (at = run.err.find(folder)) != std::string::npos;) run.err.replace(at, folder.size(), "DIR");
  run.out = capture.takeConsole();
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.is_regular_file()) run.files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  std::string& diagnostics = run.files["diagnostics.txt"];
  for (size_t at; (at = diagnostics.find(folder)) != std::string::npos;) diagnostics.replace(at, folder.size(), "DIR");
  if (!diagnose) run.files.erase("diagnostics.txt");
  return run;
}

// Levels are converted while the design is read where the input is read by position, so that
// its tree never moves in memory.
#ifdef __linux__
constexpr bool kEarlyLevelsHere = true;
#else
constexpr bool kEarlyLevelsHere = false;
#endif

// Also the diagnostics: every problem in the console's order, which is level order. Side by
// side both with and without levels converted while the design is read; early: whether the run
// used those (never with diagnostics). A level that fails while the design is read sends the run
// back to converting its levels after it, one that fails later is played back: either may be.
enum class Early { Played, NotPlayed, Either };
void expectSameRuns(const Design& design, const std::string& what, Early expected = Early::Played) {
  for (bool diagnose : {false, true}) {
    const RunResult inTurn = convertWith(1, design, diagnose);
    if (diagnose) {
      EXPECT_NE(inTurn.files.at("diagnostics.txt"), "") << what;
    }
    for (const auto& [workers, early] : {std::pair{2u, true}, std::pair{5u, true}, std::pair{5u, false}}) {
      bool played = false;
      const RunResult apart = convertWith(workers, design, diagnose, early, &played);
      const std::string label = what + ", " + std::to_string(workers) + " workers" + (early ? "" : ", none early") +
                                (diagnose ? ", diagnosed" : "");
      if (expected != Early::Either || !early || diagnose) {
        EXPECT_EQ(played, kEarlyLevelsHere && early && expected == Early::Played && !diagnose) << label;
      }
      EXPECT_EQ(apart.status, inTurn.status) << label;
      EXPECT_EQ(apart.out, inTurn.out) << label;
      EXPECT_EQ(apart.err, inTurn.err) << label;
      std::vector<std::string> names, namesInTurn;
      for (const auto& [name, bytes] : apart.files) names.push_back(name);
      for (const auto& [name, bytes] : inTurn.files) namesInTurn.push_back(name);
      EXPECT_EQ(names, namesInTurn) << label;
      for (const auto& [name, bytes] : apart.files) {
        auto same = inTurn.files.find(name);
        // The whole file on failure would bury the message.
        EXPECT_TRUE(same != inTurn.files.end() && same->second == bytes) << name << " differs: " << label;
      }
    }
  }
}

// The stamp and the databases before the levels, as exported designs have them.
const std::string kStampAndDatabases =
    R"("ZORVExport":[{"Build Date":"d","Build Time":"t"}],"monsters":[{"name":"Orc"}],"spells":[],"items":[],)";

std::string withStamp(const std::string& levelsDesign) { return "{" + kStampAndDatabases + levelsDesign.substr(1); }

std::string cell(int x, int y, const std::string& extra = "") {
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
         ",\"zone\":1,\"backdrop\":\"Lava\",\"wall_north\":\"Brick\",\"wall_north_blockage\":\"Blocked\"" + extra + "}";
}

LevelSource level(const std::string& id, int size, const std::string& cells, const std::string& events = "[]") {
  LevelSource l;
  l.id = id;
  l.width = l.height = size;
  l.mapGrid = cells;
  l.events = events;
  return l;
}

TEST(LevelWorkers, LeaveWhatConvertingInTurnLeaves) {
  const std::string textEvent = R"({"id":5,"type":"Text Statement","details":{"text":"hello"}})";
  const std::string unknownEvent = R"({"id":6,"type":"Juggling","details":{}})";
  const std::string tourEvent = R"({"id":7,"type":"Tour","details":{}})";
  const std::string artMap = "\"Brick\",\"brick.png\"\n";

  // Cells that later levels keep, relist without an event id, or border on an overland map.
  LevelSource overland = level("2", 2, "[" + cell(0, 0) + "," + cell(1, 1, ",\"event_id\":9") + "]",
                               "[" + textEvent + "]");
  overland.overland = 1;
  const std::string carried = designOf({level("1", 3, "[" + cell(0, 0, ",\"event_id\":5") + "," + cell(2, 2) + "]",
                                              "[" + textEvent + "," + unknownEvent + "]"),
                                        overland, level("", 3, "[]", "[" + textEvent + "]"),
                                        level("4", 3, "[" + cell(2, 1, ",\"event_id\":5") + "]")});

  // Each design is made when its case runs: a table of made designs would hold every case's
  // temporaries in this one stack frame.
  const std::vector<std::pair<std::string, std::function<Design()>>> cases = {
      {"cells carried from level to level", [&] { return Design{withStamp(carried), artMap, {}, {}}; }},
      {"a map too large in the third level",
       [&] {
         return Design{withStamp(designOf({level("1", 2, "[" + cell(1, 1) + "]"), level("2", 2, "[]"),
                                           level("3", 101, "[]"), level("4", 2, "[]")})),
                       artMap,
                       {},
                       {}};
       }},
      {"a cell outside the grid in the second level",
       [&] {
         return Design{withStamp(designOf({level("1", 2, "[" + cell(1, 1) + "]"),
                                           level("2", 2, "[" + cell(0, 0) + "," + cell(100, 0) + "]"),
                                           level("3", 2, "[]")})),
                       artMap,
                       {},
                       {}};
       }},
      {"an unsupported event in the second level",
       [&] {
         return Design{withStamp(designOf({level("1", 2, "[]", "[" + unknownEvent + "]"),
                                           level("2", 2, "[]", "[" + tourEvent + "]"), level("3", 2, "[]")})),
                       artMap,
                       {},
                       {}};
       }},
      {"the second level's file blocked by a folder",
       [&] {
         return Design{withStamp(designOf({level("1", 2, "[]"), level("2", 2, "[]"), level("3", 2, "[]")})),
                       artMap,
                       {"Level002.txt"},
                       {}};
       }},
      {"a level without a map, twice the same id",
       [&] {
         return Design{
             withStamp(designOf({level("1", 0, "[]"), level("1", 2, "[" + cell(1, 0) + "]"), level("-1", 1, "[]")})),
             "",
             {},
             {}};
       }},
      {"level files of an earlier run replaced",
       [&] {
         return Design{withStamp(designOf({level("1", 2, "[]"), level("2", 2, "[]")})),
                       artMap,
                       {},
                       {{"Level001.txt", std::string(200000, 'x')}, {"Level002.txt", "old"}}};
       }},
  };
  // A level that ends the run may do so before or after the early levels are played back.
  const std::string failing[] = {"a map too large in the third level", "a cell outside the grid in the second level",
                                 "an unsupported event in the second level"};
  for (const auto& [what, design] : cases) {
    const bool fails = std::find(std::begin(failing), std::end(failing), what) != std::end(failing);
    expectSameRuns(design(), what, fails ? Early::Either : Early::Played);
  }
}

// Levels converted while the design is read stand only when the run comes to the same inputs and
// the same levels: in every other case the run converts its levels as it would have.
TEST(LevelWorkers, EarlyLevelsStandOnlyForTheRunsOwnInputs) {
  auto listOf = [](const std::string& design) { return design.substr(1, design.size() - 2); };
  const std::string levels = listOf(designOf({level("1", 2, "[" + cell(1, 1) + "]"), level("2", 2, "[]")}));
  const std::string stamp = R"("ZORVExport":[{"Build Date":"d","Build Time":"t"}])";
  const std::string databases = R"("monsters":[{"name":"Orc"}],"spells":[],"items":[])";
  const std::string whole = "{" + stamp + "," + databases + "," + levels + "}";
  const struct {
    std::string what;
    std::string json;
    bool played;
  } cases[] = {
      {"the stamp and databases before the levels", whole, true},
      {"a second list of levels after the first",
       "{" + stamp + "," + databases + "," + levels + "," + listOf(designOf({level("9", 1, "[]")})) + "}", true},
      {"the items after the levels", "{" + stamp + R"(,"monsters":[],"spells":[],)" + levels + R"(,"items":[]})", false},
      {"the stamp after the levels", "{" + databases + "," + levels + "," + stamp + "}", false},
      {"no databases", "{" + stamp + "," + levels + "}", false},
      {"monsters that are no list", "{" + stamp + R"(,"monsters":{},"spells":[],"items":[],)" + levels + "}", false},
      {"levels first given as a text", "{" + stamp + "," + databases + R"(,"levels":"none",)" + levels + "}", false},
      {"a level that is no object",
       "{" + stamp + "," + databases + R"(,"levels":[)" + level("1", 1, "[]").text() + "," + level("2", 1, "[]").text() +
           ",7," + level("3", 1, "[]").text() + "]}",
       false},
      {"cut off in the second level", whole.substr(0, whole.size() - 12), false},
  };
  for (const auto& c : cases) {
    expectSameRuns(Design{c.json, "\"Brick\",\"brick.png\"\n", {}, {}}, c.what, c.played ? Early::Played : Early::NotPlayed);
  }
}

// A level that fails while later, larger levels are being written on other workers: the folder
// holds the levels before it complete, the failed one as far as it got, nothing of a later one
// and no temporary file.
TEST(LevelWorkers, FailureInALevelLeavesTheFolderOfARunInTurn) {
  std::string cells;
  for (int i = 0; i < 10000; ++i) cells += (i ? "," : "") + cell(i % 100, i / 100);
  LevelSource tooLarge = level("3", 2, "[]");
  tooLarge.height = 101;
  const Design design{withStamp(designOf({level("1", 2, "[]"), level("2", 100, "[" + cells + "]"), tooLarge,
                                          level("4", 100, "[" + cells + "]"), level("5", 100, "[" + cells + "]"),
                                          level("6", 100, "[" + cells + "]")})),
                      "\"Brick\",\"brick.png\"\n",
                      {},
                      {}};
  const RunResult inTurn = convertWith(1, design);
  const RunResult apart = convertWith(5, design);
  for (const RunResult* run : {&inTurn, &apart}) {
    EXPECT_EQ(run->status, 1);
    std::vector<std::string> levelFiles;
    for (const auto& [name, bytes] : run->files) {
      if (name.rfind("Level", 0) == 0) levelFiles.push_back(name);
    }
    EXPECT_EQ(levelFiles, (std::vector<std::string>{"Level001.txt", "Level002.txt", "Level003.txt"}));
    const std::string& failed = run->files.at("Level003.txt");
    const std::string end = "\"height\":\"101\"";
    EXPECT_EQ(failed.substr(failed.size() - std::min(failed.size(), end.size())), end);
  }
  EXPECT_EQ(apart.files, inTurn.files);
  EXPECT_EQ(apart.out, inTurn.out);
}

#ifndef _WIN32
// A level file that is a link stays one: the level is written where it points.
TEST(LevelWorkers, LevelFileThatIsALinkIsWrittenThrough) {
  const Design design{withStamp(designOf({level("1", 2, "[]"), level("2", 2, "[]")})), "", {}, {}};
  const RunResult inTurn = convertWith(1, design);
  ScratchDir dir;
  fs::create_directory(dir.file("in"));
  writeFile(dir.file("in/design.json"), design.json);
  writeFile(dir.file("in/ZORVArtMap.txt"), "");
  writeFile(dir.file("elsewhere.txt"), "old");
  fs::create_symlink(dir.file("elsewhere.txt"), dir.file("in/Level002.txt"));
  ConsoleCapture capture;
  EXPECT_EQ(runConverter({dir.file("in/design.json")}, RunOptions{2}), 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("in/Level002.txt")));
  EXPECT_EQ(readFile(dir.file("elsewhere.txt")), inTurn.files.at("Level002.txt"));
  EXPECT_EQ(readFile(dir.file("in/Level001.txt")), inTurn.files.at("Level001.txt"));
}

// Generated designs exercise every event type and many reports across levels.
TEST(LevelWorkers, GeneratedDesignsConvertAlike) {
  for (const char* mode : {"valid", "wild"}) {
    ScratchDir dir;
    const std::string command = std::string("'") + ZORV_GENERATOR + "' --size small --mode " + mode +
                                " --seed 3 --levels 5 --out '" + dir.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Design design{readFile(dir.file("design.json")), readFile(dir.file("ZORVArtMap.txt")), {}, {}};
    expectSameRuns(design, mode);
  }
}
#endif

}  // namespace
}  // namespace zorv::test
