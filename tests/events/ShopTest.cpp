#include <gtest/gtest.h>

#include <cstdint>

#include "events/Shop.hpp"

namespace zorv::test {
namespace {

// The converted shop events are checked in tests/golden/events_shop.

TEST(ShopTest, ApplyCostFactorOverEveryRow) {
  struct Case {
    const char* name;
    int32_t cost;
  };
  const Case cases[] = {
      {"Free", 0},        {"Div 100", 10},    {"Div 50", 20},      {"Div 20", 50},     {"Div 10", 100},
      {"Div 5", 200},     {"Div 4", 250},     {"Div 3", 333},      {"Div 2", 500},     {"Div 1.5", 666},
      {"Normal", 1000},   {"Mult 1.5", 1500}, {"Mult 2", 2000},    {"Mult 3", 3000},   {"Mult 4", 4000},
      {"Mult 5", 5000},   {"Mult 10", 10000}, {"Mult 20", 20000},  {"Mult 50", 50000}, {"Mult 100", 100000},
      {"normal", 1000},   {"", 1000},         {"Div 3 ", 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(applyCostFactor(1000, c.name), c.cost) << c.name;
  // Divisions truncate toward zero, as integer division does.
  EXPECT_EQ(applyCostFactor(-1000, "Div 3"), -333);
  // 7 / 1.5 = 4.67 becomes 4 and 7 * 1.5 = 10.5 becomes 10, so the fraction is dropped after the
  // whole calculation. Cutting 1.5 to 1 first would give 7 in both cases.
  EXPECT_EQ(applyCostFactor(7, "Div 1.5"), 4);
  EXPECT_EQ(applyCostFactor(7, "Mult 1.5"), 10);
  // A fee beyond the 32-bit range stops at its largest value.
  EXPECT_EQ(applyCostFactor(INT32_MAX, "Mult 100"), INT32_MAX);
}

}  // namespace
}  // namespace zorv::test
