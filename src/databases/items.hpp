#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class JReader;
struct RunContext;

struct ItemRecord {
  int32_t jsonLine = 0;
  std::string name;
  std::string id;
  // The remaining fields are added with the items database.
};

struct DesignItemList {
  std::vector<ItemRecord> items;  // in the order of the design's "items" array
};

void convertItems(RunContext& ctx, JReader& items);
bool itemNameExists(const RunContext& ctx, std::string_view name);

}  // namespace zorv
