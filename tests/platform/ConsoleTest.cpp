#include <gtest/gtest.h>

#include "platform/Console.hpp"

namespace zorv::test {
namespace {

// The Windows box waits for someone at the screen: only a program that has its console to
// itself (started from the desktop) shows it. From a console or a script more processes share
// the console, and a program started without one has none.
TEST(MessageBox, ShownOnlyToAProgramThatOwnsItsConsole) {
  EXPECT_FALSE(messageBoxWanted(0));
  EXPECT_TRUE(messageBoxWanted(1));
  EXPECT_FALSE(messageBoxWanted(2));
  EXPECT_FALSE(messageBoxWanted(5));
}

}  // namespace
}  // namespace zorv::test
