#pragma once
// Goods that events hand out and that monsters, shops and the party carry: money and item lists.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

struct MoneyLot {
  int32_t value = 0;  // number of gems or jewels in the lot
  int32_t id = 0;
};

struct MoneyRecord {
  std::array<int32_t, 10> coins{};  // by coin slot; treasure events put platinum in slot 0
  std::vector<MoneyLot> gems;
  std::vector<MoneyLot> jewels;

  // Reads the member "money" of the cursor's object; nothing when it is absent.
  void read(JReader& cursor);
  // Writes the member "money"; one line per gem and per jewel.
  void write(JWriter& writer) const;
};

struct ItemEntry {
  int32_t key = 0;
  std::string itemID;
  int32_t ready = 0;
  int32_t quantity = 0;
  int32_t identified = 0;
  int32_t charges = 0;
  uint8_t cursed = 0;
  int32_t paid = 0;
};

struct ItemList {
  std::vector<ItemEntry> entries;

  // Appends the elements of the source array `name`; quiet, nothing when it is absent.
  void read(const RunContext& ctx, JReader& cursor, std::string_view name);
  // Writes the array `name`, one object per entry.
  void write(JWriter& writer, std::string_view name) const;
};

// The keys "gems", "platinum" and "jewelry" of both treasure events, each read when present.
void readTreasureMoney(JReader& details, MoneyRecord& money);

}  // namespace zorv
