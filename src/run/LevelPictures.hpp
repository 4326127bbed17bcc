#pragma once
// What the report page draws of each level: the values its level file is written from, taken
// where they are written, so that the map shows what the engine will load. Kept only when the
// run makes a page; a level converted on a worker fills a picture of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct PictureEvent {
  int32_t id = 0;
  int32_t x = -1;  // -1: on no cell of the map
  int32_t y = -1;
  int32_t line = 0;
  std::string_view type;
  std::string_view trigger;
};

struct PictureWall {
  std::string wallFile;
  std::string doorFile;
  std::string overlayFile;
};

struct PictureEntry {
  int32_t index = 0;
  std::string facing;
  int32_t x = 0;
  int32_t y = 0;
};

struct LevelPicture {
  int32_t id = 0;
  int32_t line = 0;  // the design line of the level
  int32_t width = 0;
  int32_t height = 0;
  int32_t overland = 0;
  std::string name;
  std::vector<PictureEntry> entries;
  // The cells row by row, west to east, as the map grid is written: ten values a cell (its
  // backdrop as a row of backdrops, its zone, then each side's wall slot and blockage as a row of
  // blocks, north, east, south, west), each as putValue puts it. Kept as the page shows them: a
  // large design's cells would otherwise be many megabytes of fresh memory.
  std::string cells;
  std::vector<std::string> blocks;     // the blockage texts, first seen first
  std::vector<std::string> backdrops;  // the cells' backdrop texts, first seen first ("" among them)
  std::vector<std::pair<int32_t, std::string>> zones;  // id, name
  std::vector<PictureEvent> events;
  std::vector<PictureWall> walls;        // by wall slot
  std::vector<std::string> backgrounds;  // by backdrop slot

  // A value below 64 is one character of kDigits (almost all are), any other its decimal digits
  // between dots. The page's script reads them back.
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  static void putValue(std::string& out, int32_t value) {
    if (value >= 0 && value < 64) {
      out += kDigits[value];
    } else {
      out += '.';
      out += std::to_string(value);
      out += '.';
    }
  }

  // The row of text in a level's small table of texts (blockages, backdrops).
  static int32_t rowOf(std::vector<std::string>& table, std::string_view text) {
    for (size_t i = 0; i < table.size(); ++i) {
      if (table[i] == text) return static_cast<int32_t>(i);
    }
    table.emplace_back(text);
    return static_cast<int32_t>(table.size() - 1);
  }
};

// The run's pictures, one per level element of the design (by its line). A level converted
// again (levels converted while the design was read, then abandoned) replaces its picture.
class LevelPictures {
 public:
  LevelPicture* begin(int32_t elementLine) {
    auto picture = std::make_unique<LevelPicture>();
    LevelPicture* made = picture.get();
    std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<LevelPicture>& slot = byLine_[elementLine];
    // The one replaced may still be referred to by the context that made it.
    if (slot) replaced_.push_back(std::move(slot));
    slot = std::move(picture);
    return made;
  }
  // In design order; once no level is converted any more.
  std::vector<const LevelPicture*> inOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<const LevelPicture*> pictures;
    for (const auto& entry : byLine_) pictures.push_back(entry.second.get());
    return pictures;
  }

 private:
  mutable std::mutex mutex_;
  std::map<int32_t, std::unique_ptr<LevelPicture>> byLine_;
  std::vector<std::unique_ptr<LevelPicture>> replaced_;
};

}  // namespace zorv
