/*
 * Checks the lookup between character type codes and names in both directions, including values
 * outside the table.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "events/Monster.hpp"

namespace zorv::test {
namespace {

TEST(MonsterEntry, CharacterTypeNames) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {{1, "CHARACTER"}, {2, "NPC"}, {3, "MONSTER"}, {127, "FAKE CHARACTER_TYPE"}, {128, "IN_PARTY"}};
  for (const Case& c : cases) {
    EXPECT_EQ(characterTypeName(c.code), c.name);
    EXPECT_EQ(characterTypeCode(c.name), c.code);
  }
  // Unknown codes share one name and unknown names give 0, so code 4 does not survive a round
  // trip.
  EXPECT_EQ(characterTypeName(0), "UNKNOWN");
  EXPECT_EQ(characterTypeName(4), "UNKNOWN");
  EXPECT_EQ(characterTypeCode("monster"), 0);
  EXPECT_EQ(characterTypeCode("UNKNOWN"), 0);
}

}  // namespace
}  // namespace zorv::test
