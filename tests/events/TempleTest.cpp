#include <gtest/gtest.h>

#include <cstdint>

#include "events/Temple.hpp"

namespace zorv::test {
namespace {

// The temple's spells by the highest level offered are checked in tests/golden/events_temple;
// here, the whole table in its fixed order, names kept whole.
TEST(TempleTest, SpellTableInItsFixedOrder) {
  TempleRecord temple;
  temple.fillSpellList(7);
  const char* const order[] = {
      "Cure Light Wounds|cleric|1|3", "Cure Blindness|cleric|3|37",     "Cure Disease|cleric|3|39",
      "Neutralize Poison|cleric|4|67", "Cure Serious Wounds|cleric|4|58", "Cure Critical Wounds|cleric|5|71",
      "Raise Dead|cleric|5|75",        "Stone To Flesh|magic-user|6|113", "Heal|cleric|6|36",
      "Restoration|cleric|7|102",      "Resurrection|cleric|7|105"};
  const int32_t levels[] = {1, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
  ASSERT_EQ(temple.spellbook.spells.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(temple.spellbook.spells[i].name, order[i]);
    EXPECT_EQ(temple.spellbook.spells[i].level, levels[i]);
  }
}

}  // namespace
}  // namespace zorv::test
