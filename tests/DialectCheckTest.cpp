#include <gtest/gtest.h>

#include "DialectCheck.hpp"

namespace zorv::test {
namespace {

TEST(DialectCheck, AcceptsStrictJsonAndBareNamesInArrays) {
  const char* good[] = {
      "{}",
      "{\n   \"a\":\"1\",\n   \"picType\":[CommonDib,WallDib],\n   \"xy\":[3,-4]\n}",
      "{\"s\":\"quote \\\" and backslash \\\\\",\"e\":[],\"o\":{}}",
      "{\"high\":\"caf\xe9\"}",
  };
  for (const char* t : good) EXPECT_TRUE(isTargetDialect(t)) << t;
}

TEST(DialectCheck, RejectsWhatStrictJsonRejects) {
  const char* bad[] = {
      "{\"a\":Bare}",          // bare word outside an array
      "{\"a\":\"1\",}",        // trailing comma
      "{\"a\":\"x\\\"}",       // the quote is escaped: unterminated
      "{\"a\":\"tab\there\"}",  // raw control character
      "{\"a\" \"1\"}",
      "{\"a\":\"1\"}}",
      "[1,2",
      "{\"a\":01}",
  };
  for (const char* t : bad) EXPECT_FALSE(isTargetDialect(t)) << t;
}

}  // namespace
}  // namespace zorv::test
