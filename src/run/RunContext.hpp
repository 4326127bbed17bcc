#pragma once
// The run's shared state, below the converters, by lifetime: the settings (the driver's, then
// read-only), the design's tables (each filled by one converter, read by later ones) and the
// state of the level being converted.
#include "platform/OutputFile.hpp"
#include "run/DesignTables.hpp"
#include "run/LevelState.hpp"
#include "run/RunSettings.hpp"

namespace zorv {

class EarlyLevels;
class LevelPictures;
struct LevelPicture;

struct RunContext {
  RunContext() { level.cellGrid = std::make_unique<LevelCellGrid>(); }

  RunSettings settings;
  DesignTables design;
  LevelState level;

  // Shared database output stream: open only while one record database is written.
  OutputFile* databaseStream = nullptr;
  // Driver: levels converted while the design was read, for the level conversion to play back
  // or abandon; none unless it is being done.
  EarlyLevels* earlyLevels = nullptr;
  // Driver, for --report: where each level's writers leave what they write (none: nowhere), and
  // the picture of the level being converted.
  LevelPictures* levelPictures = nullptr;
  LevelPicture* levelPicture = nullptr;

  // What one level's conversion needs when it runs apart from the others: the settings and the
  // design's tables copied, a grid of its own that marks the cells the level lists.
  RunContext forOneLevel() const {
    RunContext one;
    one.settings = settings;
    one.design = design;
    one.levelPictures = levelPictures;
    one.level.cellGrid->listing.assign(one.level.cellGrid->cells.size(), 0);
    return one;
  }
};

}  // namespace zorv
