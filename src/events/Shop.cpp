#include "events/Shop.hpp"

#include <array>

#include "events/EventConverter.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// What each price level makes of a base cost B: (times x B) / over, truncating.
struct CostRatio {
  int64_t times;
  int64_t over;
};

constexpr std::array<CostRatio, CostFactorNames.size()> CostFactorRatios = {{
    {0, 1},    // Free
    {1, 100},  // Div 100
    {1, 50},   // Div 50
    {1, 20},   // Div 20
    {1, 10},   // Div 10
    {1, 5},    // Div 5
    {1, 4},    // Div 4
    {1, 3},    // Div 3
    {1, 2},    // Div 2
    {2, 3},    // Div 1.5
    {1, 1},    // Normal
    {3, 2},    // Mult 1.5
    {2, 1},    // Mult 2
    {3, 1},    // Mult 3
    {4, 1},    // Mult 4
    {5, 1},    // Mult 5
    {10, 1},   // Mult 10
    {20, 1},   // Mult 20
    {50, 1},   // Mult 50
    {100, 1},  // Mult 100
}};

}  // namespace

int32_t applyCostFactor(int32_t baseCost, std::string_view name) {
  int32_t index = 0;
  if (!findName(CostFactorNames, name, index)) return baseCost;
  const CostRatio& r = CostFactorRatios[static_cast<size_t>(index)];
  // Worked in 64 bits so that a large fee saturates instead of overflowing.
  int64_t cost = r.times * int64_t{baseCost} / r.over;
  if (cost > INT32_MAX) return INT32_MAX;
  if (cost < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(cost);
}

void ShopRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, ShopEvent);
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.loadEnum("cost_modifier", costFactor, CostFactorNames);
  // A present "picture" makes a small picture even when it names no file.
  if (details.readString("picture", picture1.fileName)) picture1.kinds = SmallPicDibFlag;
  inventory.read(ctx, details, "items");
}

void ShopRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceExit", forceExit != 0);
  writer.writeEnum("costFactor", static_cast<uint32_t>(costFactor), CostFactorNames);
  writer.writeInt("costToID", costToId);
  writer.writeInt("buybackPercentage", buybackPercentage);
  writer.writeBool("buyItemsSoldOnly", buyItemsSoldOnly != 0);
  writer.writeInt("sellPrice", sellPrice);
  writer.writeBool("canID", canId != 0);
  writer.writeBool("canAppraiseGems", canAppraiseGems != 0);
  writer.writeBool("canAppraiseJewels", canAppraiseJewels != 0);
  inventory.write(writer, "inventory");
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Shop", convertRecord<ShopRecord>}};

}  // namespace

EventTypeRows shopRows() { return kRows; }

}  // namespace zorv
