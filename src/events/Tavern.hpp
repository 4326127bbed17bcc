#pragma once
// The Tavern and Tavern Tales events; a small town builds its tavern as a service of its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "events/EventRecord.hpp"

namespace zorv {

struct TavernTale {
  std::string text;
  int32_t count = 0;
};

struct TavernDrink {
  std::string name;
  int32_t points = 0;
};

struct TavernRecord : EventRecord {
  int32_t forceExit = 0;
  int32_t allowFights = 0;
  int32_t allowDrinks = 0;
  int32_t eachTaleOnlyOnce = 0;
  int32_t inflation = 0;
  int32_t barkeep = 0;
  uint32_t fightChain = 0;
  uint32_t drinkChain = 0;
  int32_t drinkPointTrigger = 0;
  int32_t taleOrder = 0;  // index into TaleOrderNames
  std::array<TavernTale, 20> tales;   // slot n-1 holds the design's tale n
  std::array<TavernDrink, 5> drinks;  // slot n-1 holds the design's drink n

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

struct TavernTalesRecord : EventRecord {
  std::vector<TavernTale> tales;  // in the order found, empty tales included

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace zorv
