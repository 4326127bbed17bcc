#pragma once
// The run-wide cell grid: 100 x 100 cells, made once, never cleared between levels. The level
// converter fills it; the events of a level find their positions in it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorv {

// A cell's backdrop number as text ("" while the cell was never listed). Held inside the cell
// so that a grid copies as plain bytes.
class CellText {
 public:
  CellText() = default;
  // Implicit: set like a string.
  CellText(std::string_view text) { *this = text; }
  CellText(const char* text) : CellText(std::string_view(text)) {}
  CellText& operator=(std::string_view text) {
    size_ = static_cast<uint8_t>(std::min(text.size(), sizeof bytes_));
    std::memcpy(bytes_, text.data(), size_);
    return *this;
  }
  CellText& operator=(const char* text) { return *this = std::string_view(text); }
  operator std::string_view() const { return std::string_view(bytes_, size_); }
  friend bool operator==(const CellText& a, std::string_view b) { return std::string_view(a) == b; }
  friend bool operator!=(const CellText& a, std::string_view b) { return !(a == b); }

 private:
  char bytes_[15] = {};  // room for any 32-bit number
  uint8_t size_ = 0;
};

// A side's blockage as the target names it: a text of the blockage table, "????" for a name
// outside it, empty while the cell was never listed. One byte in the cell: every level in
// progress holds a grid of its own.
class CellBlock {
 public:
  CellBlock() = default;
  // Implicit: set like a string, to one of those texts.
  CellBlock(std::string_view target);
  CellBlock(const char* target) : CellBlock(std::string_view(target)) {}
  // The block of a design's blockage name.
  static CellBlock of(std::string_view name);
  operator std::string_view() const;
  size_t size() const { return std::string_view(*this).size(); }
  friend bool operator==(CellBlock a, std::string_view b) { return std::string_view(a) == b; }
  friend bool operator!=(CellBlock a, std::string_view b) { return !(a == b); }

 private:
  uint8_t code_ = 0;  // 0: empty; 1 to the table's size: its row + 1; above: "????"
};

struct MapCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t jsonLine = 0;
  int32_t eventId = 0;
  CellText backdrop;
  int32_t zone = 0;
  int32_t wallNorth = 0;
  CellBlock blockNorth;
  int32_t wallEast = 0;
  CellBlock blockEast;
  int32_t wallSouth = 0;
  CellBlock blockSouth;
  int32_t wallWest = 0;
  CellBlock blockWest;
};

struct LevelCellGrid {
  static constexpr int32_t kSize = 100;
  std::vector<MapCell> cells = std::vector<MapCell>(kSize * kSize);
  // While a level's events are converted: event id -> the cell the position search picks, so
  // that placing an event does not scan the whole map. The usual small ids by index (the cell's
  // index x * kSize + y, plus one; 0 for none), the others in eventIndex.
  static constexpr int32_t kIndexedIds = 4096;
  std::vector<uint16_t> eventCells;
  std::unordered_map<int32_t, std::pair<int32_t, int32_t>> eventIndex;
  bool eventIndexValid = false;
  // Only in a grid that holds the cells of one level apart from the run-wide grid: per cell,
  // whether the level listed it and whether it read the cell's "event_id" (else the run-wide
  // grid's id stays).
  enum : uint8_t { kListed = 1, kEventIdRead = 2 };
  std::vector<uint8_t> listing;

  MapCell& at(int32_t x, int32_t y) { return cells[static_cast<size_t>(x * kSize + y)]; }
  const MapCell& at(int32_t x, int32_t y) const { return cells[static_cast<size_t>(x * kSize + y)]; }
};

// The target's text for a design blockage name; "????" for a name outside the table.
std::string blockageText(std::string_view name);

}  // namespace zorv
