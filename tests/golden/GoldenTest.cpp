// Runs the converter on every folder of tests/golden/: <case>/input/ holds design.json and
// ZORVArtMap.txt (and whatever else the case needs), <case>/expected/ the exact bytes of every
// output file plus console.txt (standard output), optionally stderr.txt and status (the exit
// status, 0 when absent; in stderr.txt "@RUN@/" stands for the run folder and "@REASON@" for the
// system's reason of a file error). Files that the run creates must all be listed in expected/.
// An optional <case>/arguments file replaces the one argument "<run folder>/design.json": each of
// its lines is one argument, given from inside the run folder (an empty file gives none).
// An optional <case>/unchecked file names outputs (one a line) that must be written but whose
// bytes other cases cover, so that a case can keep to what it is about.
// An optional <case>/parts file checks one member of an output alone: each of its lines is
// "<output> <member>", and expected/<output>.<member> then holds the bytes of that output's member
// (as memberText finds it) in place of the whole file, the rest of the output being unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden/GoldenFiles.hpp"
#include "TestSupport.hpp"
#ifdef _WIN32
#include "windows/WinProcess.hpp"
#endif

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// The lines of a case's list file; none when the file is absent.
std::vector<std::string> listLines(const fs::path& file) {
  std::vector<std::string> lines;
  if (!fs::exists(file)) return lines;
  const std::string text = readFile(file.string());
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> goldenCases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(ZORV_GOLDEN_DIR)) {
    if (entry.is_directory() && fs::exists(entry.path() / "input")) {
      cases.push_back(entry.path().filename().string());
    }
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

// In stderr.txt the system's reason for a file error, which is worded differently from system to
// system, is written as this mark: it stands for the rest of its line.
constexpr std::string_view kAnyReason = "@REASON@";

bool matchesWithReasons(std::string_view actual, std::string_view expected) {
  for (;;) {
    const size_t mark = expected.find(kAnyReason);
    if (mark == std::string_view::npos) return actual == expected;
    if (actual.substr(0, mark) != expected.substr(0, mark)) return false;
    actual.remove_prefix(mark);
    expected.remove_prefix(mark + kAnyReason.size());
    const size_t end = actual.find_first_of("\r\n");
    if (end == 0 || end == std::string_view::npos) return false;
    actual.remove_prefix(end);
  }
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, OutputsMatchByteForByte) {
  const fs::path caseDir = fs::path(ZORV_GOLDEN_DIR) / GetParam();
  ScratchDir scratch;
  const fs::path runDir = scratch.path() / "run";
  const fs::path outDir = scratch.path() / "out";
  fs::create_directories(outDir);
  fs::copy(caseDir / "input", runDir, fs::copy_options::recursive);
  std::set<std::string> inputs;
  for (const auto& e : fs::directory_iterator(runDir)) inputs.insert(e.path().filename().string());

  std::vector<std::string> args{(runDir / "design.json").string()};
  if (fs::exists(caseDir / "arguments")) args = listLines(caseDir / "arguments");
  int status = runProgram(ZORV_EXE, args, runDir.string(), (outDir / "console.txt").string(),
                          (outDir / "stderr.txt").string());

  int expectedStatus = 0;
  if (fs::exists(caseDir / "expected" / "status")) {
    expectedStatus = std::atoi(readFile((caseDir / "expected" / "status").string()).c_str());
  }
  EXPECT_EQ(status, expectedStatus);

  std::set<std::string> expectedNames;
  for (const std::string& name : listLines(caseDir / "unchecked")) {
    if (name.empty()) continue;
    expectedNames.insert(name);
    EXPECT_TRUE(fs::exists(runDir / name)) << name << " was not written";
  }
  std::map<std::string, std::pair<std::string, std::string>> parts;  // expected file: output, member
  for (const std::string& line : listLines(caseDir / "parts")) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string file = line.substr(0, space) + "." + line.substr(space + 1);
    EXPECT_TRUE(fs::exists(caseDir / "expected" / file)) << "no expected " << file;
    parts[file] = {line.substr(0, space), line.substr(space + 1)};
  }
  for (const auto& e : fs::directory_iterator(caseDir / "expected")) {
    const std::string name = e.path().filename().string();
    if (name == "status") continue;
    const auto part = parts.find(name);
    if (part != parts.end()) {
      const auto& [output, member] = part->second;
      expectedNames.insert(output);
      ASSERT_TRUE(fs::exists(runDir / output)) << output << " was not written";
      const std::string bytes = readFile((runDir / output).string());
      EXPECT_EQ(memberText(bytes, member), readFile(e.path().string())) << "in " << output << ", member " << member;
      continue;
    }
    expectedNames.insert(name);
    const bool captured = name == "console.txt" || name == "stderr.txt";
    const fs::path actual = (captured ? outDir : runDir) / name;
    ASSERT_TRUE(fs::exists(actual)) << name << " was not written";
    std::string expected = readFile(e.path().string());
#ifdef _WIN32
    // A Windows console program's standard output and error are in text mode.
    if (captured) expected = withCrLf(expected);
#endif
    // Standard error names files by their absolute paths: "@RUN@/" stands for the run folder.
    if (name == "stderr.txt") {
      const std::string folder = (runDir / "").make_preferred().string();
      for (size_t at; (at = expected.find("@RUN@/")) != std::string::npos;) expected.replace(at, 6, folder);
    }
    const std::string bytes = readFile(actual.string());
    if (name == "stderr.txt" && expected.find(kAnyReason) != std::string::npos) {
      EXPECT_TRUE(matchesWithReasons(bytes, expected)) << "in " << name << ":\n" << bytes << "expected:\n" << expected;
    } else {
      EXPECT_EQ(bytes, expected) << "in " << name;
    }
  }
  for (const auto& e : fs::directory_iterator(runDir)) {
    const std::string name = e.path().filename().string();
    if (!inputs.count(name)) {
      EXPECT_TRUE(expectedNames.count(name)) << "unexpected output " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zorv::test
