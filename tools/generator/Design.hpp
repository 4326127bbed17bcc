// A design being written: its size, its names, and the draws that its sections share, over the
// member writer with the wild mode's bends. writeDesign writes the sections in the exporter's
// order; each section lives in a file of its own (Databases, Levels, Events).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Members.hpp"
#include "Sink.hpp"

namespace gen {

struct SizePreset {
  std::string_view name;
  int levels, width, height, events, monsters, spells, items;
};

// The preset of that name, or null.
const SizePreset* findSize(std::string_view name);

class Design : public Members {
 public:
  Design(Emitter& out, Rng& rng, bool wild, const SizePreset& size);

  const SizePreset& size() const { return size_; }
  const std::vector<std::string>& artNames() const { return artNames_; }
  const std::vector<std::string>& soundNames() const { return soundNames_; }
  const std::vector<std::string>& itemNames() const { return itemNames_; }

  // Two to nine words.
  std::string sentence();
  std::string_view picture();
  // One of the design's items by name.
  std::string_view item();
  // Another event of the level, or now and then none (0).
  int eventRef();
  // "special item 3", "special key 2" or (when allowQuest) "special quest 17".
  std::string special(bool allowQuest = true);

 private:
  SizePreset size_;
  std::vector<std::string> artNames_;
  std::vector<std::string> soundNames_;
  std::vector<std::string> itemNames_;
  int eventsPerLevel_ = 0;
};

// Writes design.json from the seed; types are the event types to draw from.
void writeDesign(Sink& json, std::string_view indent, uint64_t seed, bool wild,
                 const SizePreset& size, const Names& types);

}  // namespace gen
