#pragma once
// Values that outlive one converter. Each has one owner that fills it; later converters read it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/ArtMap.hpp"
#include "databases/items.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

class EarlyLevels;
class LevelPictures;
struct LevelPicture;

struct RunContext {
  // Driver: the input folder (ends in a separator, or empty: the current folder), where the
  // art map is read; the output folder (the same, or --out); the export's build stamp.
  std::string inputFolder;
  std::string outputFolder;
  bool discardOutputs = false;  // --check: the run only checks the design, no file is written
  std::string buildDate;
  std::string buildTime;
  // Driver: how many threads may run at once (the processors this process may use, unless the
  // run says otherwise); 1 does everything on the calling thread.
  unsigned workerCount = 1;

  // Art map loader, at start-up; read-only afterwards.
  ArtMapTable artMap;
  bool artMapPromptShown = false;  // one "Press Enter -->" wait in the whole run

  // Monsters database: the design's monster names in design order.
  std::vector<std::string> designMonsterNames;
  // Items database: every item with its final (unique) name.
  DesignItemList designItems;

  // Shared database output stream: open only while one record database is written.
  OutputFile* databaseStream = nullptr;

  // Level conversion, per level; the grid keeps what earlier levels left.
  std::unique_ptr<LevelCellGrid> cellGrid = std::make_unique<LevelCellGrid>();
  int32_t mapWidth = 0;
  int32_t mapHeight = 0;
  int32_t currentLevelIndex = 0;
  LevelEntryDirectory entryDirectory;

  // Driver: levels converted while the design was read, for the level conversion to play back
  // or abandon; none unless it is being done.
  EarlyLevels* earlyLevels = nullptr;

  // Event conversion, per level: the next free event id.
  int32_t nextEventId = 1;

  // Driver, for --report: where each level's writers leave what they write (none: nowhere), and
  // the picture of the level being converted.
  LevelPictures* levelPictures = nullptr;
  LevelPicture* levelPicture = nullptr;

  // What one level's conversion needs when it runs apart from the others: the read-only values
  // copied, a grid of its own that marks the cells the level lists, an empty entry directory.
  RunContext forOneLevel() const {
    RunContext level;
    level.inputFolder = inputFolder;
    level.outputFolder = outputFolder;
    level.discardOutputs = discardOutputs;
    level.buildDate = buildDate;
    level.buildTime = buildTime;
    level.artMap = artMap;
    level.artMapPromptShown = artMapPromptShown;
    level.designMonsterNames = designMonsterNames;
    level.designItems = designItems;
    level.levelPictures = levelPictures;
    level.cellGrid->listing.assign(level.cellGrid->cells.size(), 0);
    return level;
  }

  std::string outputPath(std::string_view fileName) const {
    return outputFolder + std::string(fileName);
  }
};

}  // namespace zorv
