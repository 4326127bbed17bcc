/*
 * Compares NumberedName, with and without a suffix and a minimum width, to format given the
 * matching pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/NumberedName.hpp"
#include "platform/Console.hpp"

namespace zorv::test {
namespace {

// The names are the ones printf would print.
TEST(NumberedName, SpellsNumbersAsPrintfDoes) {
  // The sign counts towards the width: -5 gives "-5" at two and "-05" at three. The lowest int
  // needs a subtraction, as 2147483648 is no int.
  for (int n : {0, 1, 7, 9, 10, 24, 123, -5, -12, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(std::string(NumberedName("step_", n, "_action", 2)), format("step_%02d_action", n));
    EXPECT_EQ(std::string(NumberedName("text_", n, "_displayed_before_step")), format("text_%d_displayed_before_step", n));
    EXPECT_EQ(std::string(NumberedName("tale_", n)), format("tale_%d", n));
    EXPECT_EQ(std::string(NumberedName("x", n, "", 3)), format("x%03d", n));
  }
}

}  // namespace
}  // namespace zorv::test
