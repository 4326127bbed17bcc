/*
 * Looks an item name up in the run context's item list by exact, case-sensitive comparison, from
 * first to last.
 */
#include "databases/items.hpp"

#include "driver/RunContext.hpp"
#include "json/JReader.hpp"

namespace zorv {

void convertItems(RunContext& ctx, JReader& items) {
  (void)ctx;
  (void)items;
}

bool itemNameExists(const RunContext& ctx, std::string_view name) {
  for (const ItemRecord& item : ctx.designItems.items) {
    if (item.name == name) return true;
  }
  return false;
}

}  // namespace zorv
