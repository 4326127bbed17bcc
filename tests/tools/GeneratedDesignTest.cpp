// Generated designs through the whole converter: every level file and "GlobalData.txt" must be
// well-formed in the target's dialect, every record database CR LF only with balanced
// "\(BEGIN)" / "\(END)" frames. A valid design must convert without a single report; a wild one
// without a fatal error. Runs the programs through the POSIX shell; the Windows build compares
// its outputs of generated designs with the Linux build's instead.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DialectCheck.hpp"
#include "TestSupport.hpp"

#ifndef ZORV_GENERATOR
#error "ZORV_GENERATOR names the design generator (tools/CMakeLists.txt)"
#endif

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// std::system gives a wait status, not an exit code: a shell that exits with 2 comes back as 2,
// one ended by a signal as -1.
int shell(const std::string& cmd) {
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The paths stand in single quotes, so they must not hold one themselves. extra goes to the shell
// unquoted and may therefore carry several words, quotes of its own or a redirection such as
// 2>/dev/null.
int generate(const fs::path& out, const std::string& size, const std::string& mode, int seed,
             const std::string& extra = "") {
  return shell(std::string("'") + ZORV_GENERATOR + "' --size " + size + " --mode " + mode +
               " --seed " + std::to_string(seed) + " --out '" + out.string() + "' " + extra);
}

// Why the bytes are not a record database: a lone line feed or carriage return, or frames that
// do not pair up. Empty when they are one.
std::string databaseFault(const std::string& bytes) {
  // This pass must come first: once it succeeds, each carriage return and line feed belongs to a
  // pair, and the search for "\r\n" below finds all line ends. For "a\n" it reports position 1.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return "line feed without carriage return at " + std::to_string(i);
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return "carriage return without line feed at " + std::to_string(i);
  }
  bool open = false;
  int records = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    // A last line without a line end runs to the end of the bytes; start then lands beyond the
    // size and the loop ends.
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    // Only a whole line counts as a frame mark; the same characters within a longer line are
    // passed over.
    if (line == "\\(BEGIN)") {
      if (open) return "\\(BEGIN) inside a record at " + std::to_string(start);
      open = true;
    } else if (line == "\\(END)") {
      if (!open) return "\\(END) outside a record at " + std::to_string(start);
      open = false;
      ++records;
    }
    start = end + 2;
  }
  if (open) return "last record not closed";
  return {};
}

struct Case {
  const char* size;
  const char* mode;
  int seed;
};

// Test output names a case by its generator options, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.size << ' ' << c.mode << " seed " << c.seed; }

// GoogleTest takes only letters, digits and underscores in these names and wants each to be
// unique, so two cases must differ in size, mode or seed. The first case gives "tiny_valid_1".
std::string caseName(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.size) + "_" + info.param.mode + "_" + std::to_string(info.param.seed);
}

class GeneratedDesign : public testing::TestWithParam<Case> {};

TEST_P(GeneratedDesign, ConvertsToWellFormedFiles) {
  const Case& c = GetParam();
  // Made a std::string because == on two char pointers would compare addresses instead of text.
  const bool valid = std::string(c.mode) == "valid";
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "design";
  ASSERT_EQ(generate(dir, c.size, c.mode, c.seed), 0);
  // Taken before the first run, this is the listing that the check must leave unchanged.
  std::set<std::string> inputs;
  for (const auto& e : fs::directory_iterator(dir)) inputs.insert(e.path().filename().string());

  // The program starts in the design's folder with an empty standard input, so a prompt cannot
  // hold up the test. Both logs go to the scratch folder above it, which keeps them out of the
  // folder listings compared below.
  auto run = [&](const std::string& options, const std::string& name) {
    return shell("cd '" + dir.string() + "' && '" ZORV_EXE "' " + options + "'" + (dir / "design.json").string() +
                 "' </dev/null >'" + (scratch.path() / (name + ".txt")).string() + "' 2>'" +
                 (scratch.path() / (name + "-stderr.txt")).string() + "'");
  };
  // A check first: the whole conversion with every report, and not a file written.
  const int checkStatus = run("--check ", "check");
  std::set<std::string> afterCheck;
  for (const auto& e : fs::directory_iterator(dir)) afterCheck.insert(e.path().filename().string());
  EXPECT_EQ(afterCheck, inputs);

  // The real conversion follows the comparison of the listings, since its own files would upset
  // it. Its console and error text must equal those of the check.
  const int status = run("", "console");
  const std::string console = readFile((scratch.path() / "console.txt").string());
  const std::string errors = readFile((scratch.path() / "console-stderr.txt").string());
  ASSERT_EQ(status, 0) << errors;
  EXPECT_TRUE(onlySummary(errors)) << errors;
  EXPECT_EQ(readFile((scratch.path() / "check.txt").string()), console);
  EXPECT_EQ(readFile((scratch.path() / "check-stderr.txt").string()), errors);
  // rfind with position 0 asks whether the text starts with the phrase. The check reports through
  // its status what the conversion says only in its summary: 0 for no problems, 2 otherwise, while
  // the conversion itself ends with 0 in both cases.
  EXPECT_EQ(checkStatus, errors.rfind("ConvertZORV: no problems\n", 0) == 0 ? 0 : 2) << errors;
  EXPECT_NE(console.find("All Done."), std::string::npos);

  if (valid) {
    EXPECT_EQ(errors.rfind("ConvertZORV: no problems\n", 0), 0u) << errors;
    EXPECT_EQ(readFile((dir / "JReaderErrors.txt").string()), "") << "a valid design was reported";
    for (const char* art : {"Cannot determine", "Cannot map", "Unable to map", "Error reading string", "syntax error"}) {
      EXPECT_EQ(console.find(art), std::string::npos) << "art message in the console: " << art;
    }
  }

  // A level number has at least three digits and may be negative: "Level001.txt" and
  // "Level-001.txt" match, "Level01.txt" does not.
  const std::regex levelFile("Level-?[0-9]{3,}\\.txt");
  int levels = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!std::regex_match(name, levelFile) && name != "GlobalData.txt") continue;
    // The comparison adds 1 for a level file and 0 for GlobalData.txt.
    levels += name != "GlobalData.txt";
    std::string why;
    EXPECT_TRUE(isTargetDialect(readFile(e.path().string()), &why)) << name << ": " << why;
  }
  // Without this, a run that wrote no level file would pass the loop above with nothing checked.
  EXPECT_GT(levels, 0);
  EXPECT_TRUE(fs::exists(dir / "GlobalData.txt"));
  for (const char* db : {"monsters.txt", "spells.txt", "items.txt", "Classes.txt"}) {
    // databaseFault finds nothing wrong with empty bytes, so the file's existence is asserted on
    // its own.
    ASSERT_TRUE(fs::exists(dir / db)) << db;
    EXPECT_EQ(databaseFault(readFile((dir / db).string())), "") << db;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedDesign,
                         testing::Values(Case{"tiny", "valid", 1}, Case{"tiny", "wild", 1},
                                         Case{"tiny", "wild", 2}, Case{"small", "valid", 1},
                                         Case{"small", "wild", 1}, Case{"small", "wild", 2}),
                         caseName);

// Saved with CR LF line ends and a byte-order mark (as a Windows editor or a git checkout may
// save it), a design converts exactly like itself with LF line ends: every output byte, the
// console and the exit status.
TEST(GeneratedDesignTwins, CrLfDesignConvertsLikeItsLfTwin) {
  for (const char* mode : {"valid", "wild"}) {
    SCOPED_TRACE(mode);
    ScratchDir scratch;
    const fs::path lf = scratch.path() / "lf";
    const fs::path crLf = scratch.path() / "crlf";
    ASSERT_EQ(generate(lf, "small", mode, 3), 0);
    // The generator runs only for the LF folder. The twin gets the art map as it is and differs in
    // design.json alone.
    fs::create_directories(crLf);
    fs::copy_file(lf / "ZORVArtMap.txt", crLf / "ZORVArtMap.txt");
    std::string twin = "\xEF\xBB\xBF";
    // After the three bytes of the mark, each line feed becomes two bytes: "{\n" turns into EF BB
    // BF 7B 0D 0A.
    for (const char c : readFile((lf / "design.json").string())) twin += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile((crLf / "design.json").string(), twin);
    auto convert = [&](const fs::path& dir) {
      // Standard error joins standard output in console.out inside the design's folder, so the
      // loop over the names compares the console text along with the output files.
      const std::string cmd = "cd '" + dir.string() + "' && '" ZORV_EXE "' '" + (dir / "design.json").string() +
                              "' </dev/null >'" + (dir / "console.out").string() + "' 2>&1";
      return shell(cmd);
    };
    // Only equality is asked for, not success. The two runs work in separate folders, so it does
    // not matter which argument is evaluated first.
    EXPECT_EQ(convert(crLf), convert(lf));
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(lf)) names.insert(e.path().filename().string());
    std::set<std::string> twinNames;
    for (const auto& e : fs::directory_iterator(crLf)) twinNames.insert(e.path().filename().string());
    EXPECT_EQ(twinNames, names);
    // Three names are design.json, ZORVArtMap.txt and console.out, so at least six more files must
    // have come from the converter.
    EXPECT_GT(names.size(), 8u);
    for (const std::string& name : names) {
      if (name == "design.json") continue;
      // EXPECT_TRUE on the comparison prints just the file name on failure, where EXPECT_EQ would
      // print both contents.
      EXPECT_TRUE(readFile((crLf / name).string()) == readFile((lf / name).string())) << name;
    }
  }
}

// The event types that a design holds, read from its event objects' "type" lines.
std::set<std::string> eventTypes(const std::string& json) {
  std::set<std::string> types;
  // Exactly 15 blanks, five levels of three, must stand between the line feed and the key, so a
  // "type" at another depth is not taken. This holds for the generator's default indentation only;
  // a design indented with tabs would give an empty set.
  const std::regex typeLine("\n {15}\"type\": \"([^\"]*)\"");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), typeLine); it != std::sregex_iterator(); ++it) {
    types.insert((*it)[1]);
  }
  return types;
}

TEST(DesignGenerator, SameSeedSameBytesOtherSeedOtherBytes) {
  ScratchDir scratch;
  ASSERT_EQ(generate(scratch.path() / "a", "tiny", "wild", 5), 0);
  ASSERT_EQ(generate(scratch.path() / "b", "tiny", "wild", 5), 0);
  ASSERT_EQ(generate(scratch.path() / "c", "tiny", "wild", 6), 0);
  for (const char* f : {"design.json", "ZORVArtMap.txt"}) {
    EXPECT_EQ(readFile((scratch.path() / "a" / f).string()), readFile((scratch.path() / "b" / f).string())) << f;
  }
  // Another seed has to change the design; nothing is asked of its art map.
  EXPECT_NE(readFile((scratch.path() / "a" / "design.json").string()),
            readFile((scratch.path() / "c" / "design.json").string()));
  const std::string json = readFile((scratch.path() / "a" / "design.json").string());
  EXPECT_EQ(json.find('\r'), std::string::npos) << "line ends are LF only";
}

// Maps of no cells still hold events, which then go to the only cell there is.
TEST(DesignGenerator, MapsWithoutCellsStillConvert) {
  ScratchDir scratch;
  for (const char* mode : {"valid", "wild"}) {
    const fs::path out = scratch.path() / mode;
    ASSERT_EQ(generate(out, "tiny", mode, 3, "--width 0 --height 0 --events 40"), 0) << mode;
    EXPECT_EQ(shell(std::string("'") + ZORV_EXE + "' --no-pause '" + (out / "design.json").string() + "' >/dev/null 2>&1"), 0)
        << mode;
  }
}

TEST(DesignGenerator, SmallHoldsEveryConvertibleTypeAndTypesLimitsThem) {
  ScratchDir scratch;
  ASSERT_EQ(generate(scratch.path() / "all", "small", "valid", 3), 0);
  std::set<std::string> all = eventTypes(readFile((scratch.path() / "all" / "design.json").string()));
  // The sets must be equal, so a type missing from the design fails the test just as an extra one
  // does. A change to the types the generator writes for this size and mode has to be repeated
  // here.
  const std::set<std::string> expected = {
      "Text Statement", "Guided Tour", "Question List", "Utilities", "Chain", "Question Button",
      "Shop", "Camp", "Combat", "Pick One Combat", "Teleporter", "Transfer Module", "Stairs",
      "Monster", "Add NPC", "Remove NPC", "Question Yes No", "Encounter", "Enter Password",
      "Gain Experience", "Give Treasure", "Combat Treasure", "Damage", "Rest", "Quest Stage",
      "NPC Says", "TakePartyItems", "Who Pays", "Who Tries", "Pass Time", "Vault", "Tavern",
      "Tavern Tales", "Temple", "Random", "Small Town", "Training Hall", "Sounds", "HealParty",
      "Special Items", "Journal"};
  EXPECT_EQ(all, expected);

  // The inner quotes make the list one shell argument, and the blank after the comma must not
  // become part of the name "Vault".
  ASSERT_EQ(generate(scratch.path() / "two", "small", "valid", 3, "--types 'Shop, Vault'"), 0);
  EXPECT_EQ(eventTypes(readFile((scratch.path() / "two" / "design.json").string())),
            (std::set<std::string>{"Shop", "Vault"}));
  EXPECT_NE(generate(scratch.path() / "bad", "small", "valid", 3, "--types Dragon 2>/dev/null"), 0);
}

TEST(DesignGenerator, HelpPrintsUsageAndSucceedsAnUnknownIndentFails) {
  ScratchDir scratch;
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(runProgram(ZORV_GENERATOR, {help}, "", scratch.file("out.txt"), scratch.file("err.txt")), 0) << help;
    EXPECT_EQ(readFile(scratch.file("out.txt")).rfind("usage: generate_design --size", 0), 0u) << help;
    EXPECT_EQ(readFile(scratch.file("err.txt")), "") << help;
  }
  // The folder must not exist afterwards, so the generator has to refuse the option before it
  // creates its output.
  EXPECT_EQ(generate(scratch.path() / "bad", "tiny", "valid", 1, "--indent tabs 2>/dev/null"), 2);
  EXPECT_FALSE(fs::exists(scratch.path() / "bad"));
}

// The design with each line's leading group of three spaces per level replaced.
std::string reindented(const std::string& json, const std::string& unit) {
  std::string out;
  size_t start = 0;
  while (start < json.size()) {
    size_t end = json.find('\n', start);
    // end lies just past the line feed, so the line is copied with it; a last line without one
    // ends at the size.
    end = end == std::string::npos ? json.size() : end + 1;
    size_t blanks = start;
    // Only whole groups at the start of the line are replaced, and the bound keeps the comparison
    // within the line. Seven leading blanks with a tab as unit become two tabs and one blank;
    // blanks after the first other character stay.
    while (blanks + 3 <= end && json.compare(blanks, 3, "   ") == 0) {
      out += unit;
      blanks += 3;
    }
    out.append(json, blanks, end - blanks);
    start = end;
  }
  return out;
}

// The dense layouts differ from the default in indentation alone, so a design converts to the
// same files and console text in each, reports with their line numbers included.
TEST(DesignGenerator, DenseLayoutsChangeOnlyIndentationAndConvertTheSame) {
  ScratchDir scratch;
  for (const char* mode : {"valid", "wild"}) {
    SCOPED_TRACE(mode);
    const fs::path base = scratch.path() / mode;
    ASSERT_EQ(generate(base / "spaces", "small", mode, 4), 0);
    ASSERT_EQ(generate(base / "tab", "small", mode, 4, "--indent tab"), 0);
    ASSERT_EQ(generate(base / "none", "small", mode, 4, "--indent none"), 0);
    const std::string spaces = readFile((base / "spaces" / "design.json").string());
    EXPECT_EQ(readFile((base / "tab" / "design.json").string()), reindented(spaces, "\t"));
    EXPECT_EQ(readFile((base / "none" / "design.json").string()), reindented(spaces, ""));

    for (const char* form : {"spaces", "tab", "none"}) {
      const fs::path dir = base / form;
      // Each run gets the same bare file name from within its own folder, so the argument gives
      // the texts no reason to differ. The logs lie beside the folders, as "spaces.console" next
      // to "spaces", and stay out of the listings below.
      ASSERT_EQ(runProgram(ZORV_EXE, {"design.json"}, dir.string(), (base / form).string() + ".console",
                           (base / form).string() + ".stderr"),
                0)
          << form;
    }
    for (const char* form : {"tab", "none"}) {
      SCOPED_TRACE(form);
      EXPECT_EQ(readFile((base / form).string() + ".console"), readFile((base / "spaces").string() + ".console"));
      EXPECT_EQ(readFile((base / form).string() + ".stderr"), readFile((base / "spaces").string() + ".stderr"));
      // The names of both folders are merged, so a file written for only one layout is still
      // looked up in both.
      std::set<std::string> names;
      for (const auto& e : fs::directory_iterator(base / "spaces")) names.insert(e.path().filename().string());
      for (const auto& e : fs::directory_iterator(base / form)) names.insert(e.path().filename().string());
      EXPECT_GT(names.size(), 8u);
      for (const std::string& name : names) {
        // The inputs differ in indentation on purpose and were compared above.
        if (name == "design.json") continue;
        EXPECT_EQ(readFile((base / form / name).string()), readFile((base / "spaces" / name).string())) << name;
      }
    }
  }
}

}  // namespace
}  // namespace zorv::test

#endif  // _WIN32
