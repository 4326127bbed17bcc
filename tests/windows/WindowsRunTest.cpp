// The Windows executable as Windows users run it: the path forms they type, and the message
// boxes of the fatal paths.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "windows/WinProcess.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

const char* const kInputs[] = {"castle.json", "ZORVArtMap.txt"};

void copySample(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : kInputs) {
    fs::copy_file(fs::path(ZORV_EXAMPLES_DIR) / "sample" / name, folder / name);
  }
}

// Every file of the folder that is not an input, with its bytes. The folder's name may be in
// any language: it is read through its wide name.
std::map<std::string, std::string> outputsIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().u8string();
    if (e.is_regular_file() && name != kInputs[0] && name != kInputs[1]) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[name] = bytes.str();
    }
  }
  return files;
}

struct RunResult {
  int status = -1;
  std::string console, errors;
};

RunResult convert(const fs::path& workDir, const std::vector<std::string>& args, const fs::path& logs,
                  bool ownConsole = false) {
  RunResult r;
  r.status = runWindowsProgram(ZORV_EXE, workDir.u8string(), args, (logs / "console.txt").string(),
                               (logs / "stderr.txt").string(), ownConsole);
  r.console = readFile((logs / "console.txt").string());
  r.errors = readFile((logs / "stderr.txt").string());
  return r;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The system's own parser must give every argument back unchanged.
TEST(WindowsCommandLine, ArgumentsSurviveQuoting) {
  const char* const args[] = {"design.json", "C:\\my designs\\castle.json", "C:\\my designs\\",
                              "say \"hi\"", "back\\\\\"slash", "", "tab\there", "..\\castle.json"};
  for (const char* arg : args) {
    const std::string line = "ConvertZORV.exe " + quoteArgument(arg);
    std::wstring wide(line.begin(), line.end());
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &argc);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, 2) << line;
    std::wstring back(argv[1]);
    LocalFree(argv);
    EXPECT_EQ(std::string(back.begin(), back.end()), arg) << line;
  }
}

TEST(WindowsPaths, OutputsGoToTheInputsFolderWhateverTheFormOfThePath) {
  ScratchDir scratch;
  const fs::path logs = scratch.path() / "logs";
  fs::create_directories(logs);

  // The reference run: an absolute path with a drive letter and backslashes.
  const fs::path reference = scratch.path() / "reference";
  copySample(reference);
  const std::string referencePath = (reference / "castle.json").make_preferred().string();
  ASSERT_EQ(referencePath.substr(1, 2), ":\\") << referencePath;
  RunResult ref = convert(scratch.path(), {referencePath}, logs);
  ASSERT_EQ(ref.status, 0) << ref.console << ref.errors;
  EXPECT_TRUE(endsWith(ref.console, "All Done.  Press Enter -->")) << ref.console;
  const auto expected = outputsIn(reference);
  ASSERT_TRUE(expected.count("JReaderErrors.txt"));
  ASSERT_TRUE(expected.count("Classes.txt"));

  struct Case {
    const char* what;
    const char* folder;   // where the design lies, under the scratch folder
    const char* workDir;  // where the program starts, under the scratch folder
    std::string argument;
  };
  const fs::path base = scratch.path();
  std::string forward = (base / "forward" / "castle.json").string();
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  const Case cases[] = {
      {"parent folder", "up", "up\\castle", "..\\castle.json"},
      {"forward slashes", "forward", "", forward},
      {"folder name with blanks", "my designs\\castle one", "",
       (base / "my designs" / "castle one" / "castle.json").string()},
      {"relative with blanks", "my designs\\castle two", "my designs",
       "castle two\\castle.json"},
      {"bare file name", "bare", "bare", "castle.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.argument);
    const fs::path folder = base / c.folder;
    copySample(folder);
    const fs::path workDir = base / c.workDir;
    fs::create_directories(workDir);
    RunResult r = convert(workDir, {c.argument}, logs);
    EXPECT_EQ(r.status, 0) << r.console << r.errors;
    EXPECT_EQ(r.errors, ref.errors);  // the run's summary, as for the plain path
    const auto written = outputsIn(folder);
    for (const auto& [name, bytes] : expected) {
      EXPECT_TRUE(written.count(name)) << name << " was not written";
    }
    for (const auto& [name, bytes] : written) {
      auto it = expected.find(name);
      if (it == expected.end()) {
        ADD_FAILURE() << "unexpected output " << name;
      } else {
        EXPECT_TRUE(it->second == bytes) << name << " differs from the reference run";
      }
    }
    if (workDir != folder) {
      for (const auto& e : fs::directory_iterator(workDir)) {
        EXPECT_TRUE(e.is_directory()) << e.path().string() << " written outside the design's folder";
      }
    }
  }
}

// The message is always on standard error, with the file's path and the system's reason; the
// box only for a program that has a console of its own (started from the desktop), after it.
TEST(WindowsFatal, MessageOnStandardErrorAndTheBoxOnlyWithAConsoleOfItsOwn) {
  for (bool ownConsole : {false, true}) {
    SCOPED_TRACE(ownConsole ? "a console of its own" : "no console");
    ScratchDir scratch;
    const fs::path folder = scratch.path() / "castle";
    copySample(folder);
    fs::create_directories(folder / "monsters.txt");  // in the way of the first database
    RunResult r = convert(folder, {(folder / "castle.json").string()}, scratch.path(), ownConsole);
    EXPECT_EQ(r.status, 1);
    // The program's own lines in text mode; the boxes as the tests write them.
    const std::string lines = withCrLf("Error: Cannot open output file 'monsters.txt'\nfile '") +
                              (folder / "monsters.txt").make_preferred().string() + "': ";
    EXPECT_EQ(r.errors.substr(0, lines.size()), lines) << r.errors;
    // Then "Error: JReader error" and the run's summary; the boxes last, as the tests add them.
    EXPECT_NE(r.errors.find(withCrLf("\nError: JReader error\n")), std::string::npos) << r.errors;
    const std::string boxes = "Error: Cannot open output file 'monsters.txt'\nError: JReader error\n";
    EXPECT_EQ(endsWith(r.errors, "\r\n" + boxes), ownConsole) << r.errors;
    EXPECT_FALSE(endsWith(r.console, "All Done.  Press Enter -->"));
  }
}

// With the UTF-8 code page of its manifest the converter takes paths in any language: the same
// outputs as from a folder with a plain name.
TEST(WindowsPaths, FolderNamesInAnyLanguage) {
  ScratchDir scratch;
  const fs::path logs = scratch.path() / "logs";
  fs::create_directories(logs);
  const fs::path reference = scratch.path() / "reference";
  copySample(reference);
  RunResult ref = convert(reference, {(reference / "castle.json").string()}, logs);
  ASSERT_EQ(ref.status, 0) << ref.errors;
  const auto expected = outputsIn(reference);
  for (const char* name : {u8"\u0417\u0430\u043c\u043e\u043a", u8"\u57ce\u3068\u753a", u8"Zamek \u0141\u00f3d\u017a"}) {
    const fs::path folder = scratch.path() / fs::u8path(name);
    SCOPED_TRACE(name);
    copySample(folder);
    RunResult r = convert(scratch.path(), {(folder / "castle.json").u8string()}, logs);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, ref.errors);  // the run's summary, as for the plain path
    EXPECT_TRUE(outputsIn(folder) == expected) << "the outputs differ from those of a plain folder name";
  }
}

}  // namespace
}  // namespace zorv::test
#endif
