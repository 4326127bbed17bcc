#include "run/CellGrid.hpp"

#include <string>

#include "json/Phrases.hpp"
#include "json/TextScans.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {

constexpr PhraseTable<std::string_view, 16> BlockageTexts = {{
    {"Open", "Open"},
    {"Blocked", "Blocked"},
    {"Secret", "Open, Secret"},
    {"Locked", "Locked"},
    {"Locked Secret", "Locked, Secret"},
    {"Wizard Locked", "Locked, Wizard"},
    {"Wizard Locked Secret", "Locked, Wizard, Secret"},
    {"Locked Key 1", "Locked, Key 1"},
    {"Locked Key 2", "Locked, Key 2"},
    {"Locked Key 3", "Locked, Key 3"},
    {"Locked Key 4", "Locked, Key 4"},
    {"Locked Key 5", "Locked, Key 5"},
    {"Locked Key 6", "Locked, Key 6"},
    {"Locked Key 7", "Locked, Key 7"},
    {"Locked Key 8", "Locked, Key 8"},
    {"Blocked Secret", "False Door"},
}};

// The table's rows by the length and the last character of their design names, which tell every
// row apart ("Locked Key 1" to "8" differ in their last character only): every cell side looks a
// text up, and one compare then decides.
constexpr size_t blockageSlot(size_t size, char last) { return (size * 12 + static_cast<unsigned char>(last)) & 63; }
struct BlockageIndex {
  uint8_t rows[64] = {};  // row + 1; 0: none
  bool distinct = true;
  constexpr BlockageIndex() {
    for (size_t i = 0; i < BlockageTexts.size(); ++i) {
      const std::string_view design = BlockageTexts[i].phrase;
      uint8_t& row = rows[blockageSlot(design.size(), design.back())];
      if (row) distinct = false;
      row = static_cast<uint8_t>(i + 1);
    }
  }
};
constexpr BlockageIndex kBlockageIndex;
static_assert(kBlockageIndex.distinct, "no two blockage names share a slot");

constexpr uint8_t kUnknownBlock = BlockageTexts.size() + 1;
constexpr std::string_view kUnknownBlockText = "????";
// A block's text by its code, in one load: the grid writer asks for four a cell.
struct BlockTexts {
  std::string_view texts[kUnknownBlock + 1] = {};
  constexpr BlockTexts() {
    for (size_t i = 0; i < BlockageTexts.size(); ++i) texts[i + 1] = BlockageTexts[i].value;
    texts[kUnknownBlock] = kUnknownBlockText;
  }
};
constexpr BlockTexts kBlockTexts;

// Row + 1 of the design's blockage name, or kUnknownBlock.
uint8_t blockageCode(std::string_view name) {
  if (!name.empty()) {
    if (const uint8_t row = kBlockageIndex.rows[blockageSlot(name.size(), name.back())]) {
      if (textscan::sameText(BlockageTexts[row - 1u].phrase, name)) return row;
    }
  }
  return kUnknownBlock;
}

}  // namespace

std::string blockageText(std::string_view name) { return std::string(std::string_view(CellBlock::of(name))); }

CellBlock CellBlock::of(std::string_view name) {
  CellBlock block;
  block.code_ = blockageCode(name);
  return block;
}

CellBlock::CellBlock(std::string_view target) {
  if (target.empty()) return;
  code_ = kUnknownBlock;
  for (size_t i = 0; i < BlockageTexts.size(); ++i) {
    if (BlockageTexts[i].value == target) code_ = static_cast<uint8_t>(i + 1);
  }
  if (code_ == kUnknownBlock && target != kUnknownBlockText) fatalError("Import Internal Error");
}

CellBlock::operator std::string_view() const { return kBlockTexts.texts[code_]; }

}  // namespace zorv
