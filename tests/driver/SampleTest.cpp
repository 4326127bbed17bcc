// The sample design converts cleanly: exit status 0, every output written and well-formed.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialectCheck.hpp"
#include "TestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// The sample is copied to a scratch folder first because the converter puts its outputs beside the
// input, so a run in place would write into the examples folder.
TEST(Sample, ConvertsWithWellFormedOutputs) {
  ScratchDir dir;
  fs::copy(fs::path(ZORV_EXAMPLES_DIR) / "sample", dir.path() / "sample");
  const fs::path folder = dir.path() / "sample";
  const std::string consolePath = (dir.path() / "console.txt").string();
  int rc = runProgram(ZORV_EXE, {(folder / "castle.json").string()}, "", consolePath,
                      (dir.path() / "stderr.txt").string());
  // The console text is read before the first check so that a failing exit status can print it.
  std::string console = readFile(consolePath);
  EXPECT_EQ(rc, 0) << console;
  EXPECT_NE(console.find("All Done.  Press Enter -->"), std::string::npos);
  EXPECT_EQ(console.find("Unknown event type"), std::string::npos) << console;

  for (const char* name : {"Level001.txt", "Level002.txt", "Level003.txt", "GlobalData.txt"}) {
    std::string why;
    EXPECT_TRUE(isTargetDialect(readFile((folder / name).string()), &why)) << name << ": " << why;
  }
  for (const char* name : {"monsters.txt", "spells.txt", "items.txt", "Classes.txt", "JReaderErrors.txt"}) {
    std::string bytes = readFile((folder / name).string());
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Both counters belong to the if through the comma operator. The text "a\r\nb\n" gives lf 2
      // and crlf 1 and fails, while a file without line ends passes with 0 and 0.
      if (bytes[i] == '\n') ++lf, crlf += i > 0 && bytes[i - 1] == '\r';
    }
    EXPECT_EQ(lf, crlf) << name;
  }
}

}  // namespace
}  // namespace zorv::test
