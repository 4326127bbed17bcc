/*
 * Sets up a design's shared names and writes the whole JSON document from one seed. The
 * constructor fills the art, sound and item lists from the size preset and the word lists; the
 * section writers then draw from them through item, special and the other helpers, so that
 * references match names the design holds. All sections share one random generator, so their order
 * decides what a seed produces.
 */
#include "Design.hpp"

#include <algorithm>
#include <cstdio>

#include "Sections.hpp"
#include "Words.hpp"

namespace gen {

namespace {

// The values are positional and follow SizePreset: levels, width, height, events, monsters,
// spells, items.
constexpr SizePreset kSizes[] = {
    {"tiny", 1, 5, 4, 8, 3, 3, 4},
    {"small", 2, 12, 10, 48, 12, 12, 15},
    {"medium", 4, 30, 30, 150, 40, 40, 50},
    {"large", 10, 64, 64, 500, 120, 120, 150},
    {"huge", 40, 100, 100, 1000, 400, 300, 400},
};

const Names kItemNames = {"Long Sword", "Short Sword", "Dagger", "Mace", "Spear", "Shield",
                          "Helm", "Chain Mail", "Plate Mail", "Leather Armor", "Arrows",
                          "Long Bow", "Sling", "Club", "Flail", "Ring of Warmth",
                          "Potion of Healing", "Wand of Light"};
// special() compares against these exact spellings to find the range of numbers, so a change here
// needs one there.
const Names kSpecialPrefixes = {"special item", "special key", "special quest"};
const Names kEquipmentLevels = {"poor", "Modest", "  Average", "Prosperous", "prosperous",
                                "prosperous +1", "prosperous +2", "prosperous +3", "prosperous +4"};

// The list of names that the art or sound section holds.
void writeNameList(Design& d, std::string_view name, const std::vector<std::string>& names) {
  if (d.drop()) return;
  d.beginArray(d.key(name));
  for (const std::string& n : names) {
    d.beginObject({});
    d.text("name", n);
    d.end('}');
  }
  d.end(']');
}

void writeExportHeader(Design& d) {
  d.beginArray("ZORVExport");
  d.beginObject({});
  d.text("Build Date", "Dec 20 2026");
  d.text("Build Time", "10:15:00");
  d.end('}');
  d.end(']');
}

void writeGlobal(Design& d) {
  if (d.dropSection()) return;
  d.beginObject("global");
  d.text("design_name", "Synthetic " + std::string(d.size().name) + " design");
  d.number("start_level", 1);
  d.number("start_entrypoint", 0);
  d.number("start_experience", 0, 5000);
  d.number("start_platinum", 0, 1000);
  d.number("start_gem", 0, 20);
  d.number("start_jewelry", 0, 20);
  // Twelve items and eight keys match the limits in special(), which may name any of them; raise
  // both together.
  for (int i = 1; i <= 12; ++i) {
    char k[32];
    std::snprintf(k, sizeof k, "special_item_%03d", i);
    d.text(k, numbered("Relic", i));
  }
  for (int i = 1; i <= 8; ++i) {
    char k[32];
    std::snprintf(k, sizeof k, "special_key_%03d", i);
    d.text(k, numbered("Key", i));
  }
  d.phrase("start_equipment_level", kEquipmentLevels);
  d.end('}');
}

}  // namespace

// Matches the exact name, case included. The result points into a static table, so it stays valid
// and must not be freed.
const SizePreset* findSize(std::string_view name) {
  for (const SizePreset& s : kSizes) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

Design::Design(Emitter& out, Rng& rng, bool wild, const SizePreset& size)
    : Members(out, rng, wild), size_(size), eventsPerLevel_(size.events) {
  for (std::string_view s : kWallSets) artNames_.emplace_back(s);
  for (std::string_view s : kBackdrops) artNames_.emplace_back(s);
  for (std::string_view s : kPictures) artNames_.emplace_back(s);
  for (std::string_view s : kSounds) soundNames_.emplace_back(s);
  const int kinds = static_cast<int>(kItemNames.size());
  for (int i = 0; i < size_.items; ++i) {
    std::string n(kItemNames[static_cast<size_t>(i % kinds)]);
    // Each further round over the 18 kinds adds a higher bonus, which keeps the names unique:
    // index 4 is "Spear", index 40 is "Spear +2".
    if (i >= kinds) n += " +" + std::to_string(i / kinds);
    itemNames_.push_back(n);
  }
}

std::string Design::sentence() {
  std::string s;
  int n = rng().range(2, 9);
  for (int i = 0; i < n; ++i) {
    if (i) s.push_back(' ');
    s.append(rng().pick(kWords));
  }
  return s;
}

std::string_view Design::picture() { return rng().pick(kPictures); }

std::string_view Design::item() {
  // Without items the range below would run from 0 to -1, so a fixed name stands in.
  if (itemNames_.empty()) return "Dagger";
  return itemNames_[static_cast<size_t>(rng().range(0, static_cast<int>(itemNames_.size()) - 1))];
}

int Design::eventRef() {
  // The max keeps the upper bound from falling below 1 when the preset has no events.
  return rng().perMille(150) ? 0 : rng().range(1, std::max(1, eventsPerLevel_));
}

std::string Design::special(bool allowQuest) {
  std::string_view prefix = rng().pick(kSpecialPrefixes);
  // A quest that is not allowed turns into an item without a second draw, so both settings spend
  // the same number of draws.
  if (!allowQuest && prefix == "special quest") prefix = "special item";
  int limit = prefix == "special key" ? 8 : prefix == "special item" ? 12 : 44;
  return std::string(prefix) + " " + std::to_string(rng().range(1, limit));
}

void writeDesign(Sink& json, std::string_view indent, uint64_t seed, bool wild,
                 const SizePreset& size, const Names& types) {
  Emitter out(json, indent);
  Rng rng(seed);
  Design d(out, rng, wild, size);
  // The empty name makes this the outermost value; the matching end comes after the last section.
  // Moving a section or adding a draw to one changes what the same seed gives for the sections
  // after it.
  d.beginObject({});
  writeExportHeader(d);
  writeNameList(d, "art", d.artNames());
  writeNameList(d, "sounds", d.soundNames());
  writeMonsters(d);
  writeSpells(d);
  writeItems(d);
  writeLevels(d, types);
  writeGlobal(d);
  d.end('}');
}

}  // namespace gen
