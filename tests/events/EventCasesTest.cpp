#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// The golden cases that check a level file's "events" member alone leave the rest of the file to
// the level cases; the member, set back in its level file's nesting, is in the target dialect.
// A run that stops (an exit status is expected) leaves its member cut off.
TEST(EventCasesTest, EventsMemberIsInTheTargetDialect) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(ZORV_GOLDEN_DIR)) {
    if (!fs::is_directory(entry.path() / "expected") || fs::exists(entry.path() / "expected" / "status")) continue;
    for (const auto& file : fs::directory_iterator(entry.path() / "expected")) {
      if (file.path().extension() != ".events") continue;
      SCOPED_TRACE(file.path().string());
      const std::string events = readFile(file.path().string());
      ASSERT_EQ(events.rfind("\"events\":[", 0), 0u);
      EXPECT_TARGET_DIALECT("{\n   \"levelData\":{\n      " + events + "\n   }\n}");
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace zorv::test
