#include <gtest/gtest.h>

#include "TestSupport.hpp"

namespace zorv::test {
namespace {

TEST(JReaderParse, EmptyObjectGivesRootWithEmptyMembers) {
  testing::internal::CaptureStdout();
  ParsedJson doc("{}");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(doc.status(), 0);
  JReader c = doc.cursor();
  c.optional = true;
  EXPECT_EQ(c.find("x"), nullptr);
}

}  // namespace
}  // namespace zorv::test
