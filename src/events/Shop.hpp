#pragma once
// The Shop event, and the price levels that shops, temples and small towns share.
#include <cstdint>
#include <string_view>

#include "events/EventRecord.hpp"
#include "events/Goods.hpp"

namespace zorv {

// A base cost scaled by the named price level; a name outside the table leaves the base.
int32_t applyCostFactor(int32_t baseCost, std::string_view name);

struct ShopRecord : EventRecord {
  int32_t forceExit = 0;
  int32_t costFactor = 0;  // index into CostFactorNames
  int32_t costToId = 20;  // every shop identifies and appraises, at this fee
  int32_t buybackPercentage = 0;
  int32_t buyItemsSoldOnly = 0;
  int32_t sellPrice = 0;
  int32_t canId = 1;
  int32_t canAppraiseGems = 1;
  int32_t canAppraiseJewels = 1;
  ItemList inventory;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace zorv
