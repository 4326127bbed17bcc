#pragma once
// What the design gives every converter after the one that reads it: the art map (read at
// start-up), the export's build stamp, and the names of its monsters and items.
#include <string>
#include <vector>

namespace zorv {

using ArtMapRow = std::vector<std::string>;  // column 0 is the key

struct ArtMapTable {
  std::vector<ArtMapRow> rows;  // file order; the first row with a key wins
};

struct DesignTables {
  // Art map loader, at start-up; read-only afterwards.
  ArtMapTable artMap;
  bool artMapPromptShown = false;  // one "Press Enter -->" wait in the whole run
  // Driver: the export's build stamp.
  std::string buildDate;
  std::string buildTime;
  // Monsters database: the design's monster names in design order.
  std::vector<std::string> monsterNames;
  // Items database: every item's final (unique) name, in design order.
  std::vector<std::string> itemNames;

  // Whether what the converters found in the design is the same (the art map, read-only, aside).
  bool sameFound(const DesignTables& other) const {
    return artMapPromptShown == other.artMapPromptShown && buildDate == other.buildDate &&
           buildTime == other.buildTime && monsterNames == other.monsterNames && itemNames == other.itemNames;
  }
};

}  // namespace zorv
