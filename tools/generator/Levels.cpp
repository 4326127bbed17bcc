// The levels: each one's config (art slots, rest events, entry points, zones, step events), its
// map grid and its events.
#include <algorithm>
#include <string>
#include <vector>

#include "Sections.hpp"
#include "Words.hpp"

namespace gen {

namespace {

const Names kDungeonCombat = {"none", "Cave", "Crypt", "Castle"};
const Names kWildernessCombat = {"none", "Forest", "Swamp", "Plains"};
// Four of the 19 entries are "Open", which makes it four times as likely as any other.
const Names kBlockages = {"Open", "Open", "Open", "Open", "Blocked", "Secret", "Locked",
                          "Locked Secret", "Wizard Locked", "Wizard Locked Secret", "Locked Key 1",
                          "Locked Key 2", "Locked Key 3", "Locked Key 4", "Locked Key 5",
                          "Locked Key 6", "Locked Key 7", "Locked Key 8", "Blocked Secret"};
const Names kFacings = {"north", "east", "south", "west"};

// What the sections of a level share, drawn once by drawLevel so that the config, the grid and the
// events agree.
struct Level {
  int id = 1;
  int width = 0, height = 0;
  bool overland = false;
  std::string walls[3];                    // "none" or a wall set
  std::string backdrops[4];                // the art slots' backdrops, "none" or a backdrop
  // Filled from backdrops; a name held by two slots stands here twice and is drawn twice as often
  // as one held once.
  std::vector<std::string> backdropNames;  // backdrop names a cell may carry
  int zones = 1;
  std::vector<int> cellEvent;              // event id placed in each cell, x * height + y
};

// Places every event on a free cell, or now and then on none; wild: now and then on two.
void placeEvents(Design& d, Level& lv) {
  Rng& rng = d.rng();
  int cells = lv.width * lv.height;
  // 0 can stand for no event because event ids start at 1.
  lv.cellEvent.assign(static_cast<size_t>(cells), 0);
  // Without cells, range(0, -1) below would divide by zero.
  if (cells == 0) return;
  for (int id = 1; id <= d.size().events; ++id) {
    if (rng.perMille(100)) continue;  // an event that stands on no cell
    int copies = d.wild() && rng.perMille(30) ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
      int cell = rng.range(0, cells - 1);
      // Steps to the next cell, wrapping at the end, until one is free or all have been tried.
      // With 4 cells, a draw of 3 and cells 3 and 0 taken, it goes 3, 0, 1 and stops.
      for (int tries = 0; tries < cells && lv.cellEvent[static_cast<size_t>(cell)] != 0; ++tries) {
        cell = (cell + 1) % cells;
      }
      // In a full grid the event is left out and the earlier one keeps its cell.
      if (lv.cellEvent[static_cast<size_t>(cell)] == 0) lv.cellEvent[static_cast<size_t>(cell)] = id;
    }
  }
}

Level drawLevel(Design& d, int index) {
  Rng& rng = d.rng();
  Level lv;
  lv.id = index + 1;
  // index > 0 keeps the id at 1 or more: the level of index 2 is written with id 2, normally that
  // of the level before it.
  if (d.wild() && index > 0 && rng.perMille(60)) lv.id = index;  // same file written twice
  lv.width = d.size().width;
  lv.height = d.size().height;
  lv.overland = rng.perMille(300);
  for (std::string& w : lv.walls) w = rng.perMille(200) ? "none" : std::string(rng.pick(kWallSets));
  // Drawn again without "none", so the level has at least one wall set for wallName to find.
  lv.walls[0] = rng.pick(kWallSets);
  for (std::string& b : lv.backdrops) b = rng.perMille(250) ? "none" : std::string(rng.pick(kBackdrops));
  for (const std::string& b : lv.backdrops) {
    std::string slot = b;
    // An overland slot of "none" still lends the cells a backdrop name chosen by level id, while
    // the slot itself is written as "none".
    if (slot == "none" && lv.overland) {
      slot = lv.id == 1 ? "Western Cormyr" : lv.id == 3 ? "Web Realm" : lv.id == 4 ? "Southern Ksoh" : "Moonsea Realms";
    }
    if (slot != "none" && !slot.empty()) lv.backdropNames.push_back(slot);
  }
  lv.zones = rng.range(1, 8);
  placeEvents(d, lv);
  return lv;
}

void writeArtSlots(Design& d, const Level& lv) {
  if (d.drop()) return;
  Rng& rng = d.rng();
  d.beginObject(d.key("art_slots"));
  d.phrase("dungeon_combat", kDungeonCombat);
  d.phrase("wilderness_combat", kWildernessCombat);
  d.text("treasure", rng.perMille(200) ? "" : std::string(d.picture()));
  d.text("camp", rng.perMille(200) ? "" : std::string("Campfire"));
  for (int n = 0; n < 3; ++n) d.phrase("Wall_" + std::to_string(n + 1), lv.walls[n]);
  for (int n = 0; n < 4; ++n) d.phrase("backdrop_" + std::to_string(n + 1), lv.backdrops[n]);
  d.end('}');
}

void writeRestEvents(Design& d, const Level& lv) {
  if (d.drop()) return;
  d.beginArray(d.key("rest_events"));
  for (int z = 1; z <= lv.zones; ++z) {
    // Skipped zones leave gaps, so three zones may give the ids 1 and 3.
    if (d.rng().perMille(400)) continue;
    d.beginObject({});
    d.number("encounter_percent_chance", 0, 100);
    d.number("event_id", d.eventRef());
    d.number("id", z);
    d.number("minute_interval", 0, 120);
    d.number("resting_allowed", 0, 1);
    d.end('}');
  }
  d.end(']');
}

void writeEntryPoints(Design& d, const Level& lv) {
  if (d.drop()) return;
  d.beginArray(d.key("entry_points"));
  int n = d.rng().range(1, 4);
  for (int i = 0; i < n; ++i) {
    d.beginObject({});
    d.number("id", i);
    d.phrase("facing", kFacings);
    d.number("x", 0, std::max(0, lv.width - 1));
    d.number("y", 0, std::max(0, lv.height - 1));
    d.end('}');
  }
  d.end(']');
}

void writeZones(Design& d, const Level& lv) {
  if (d.drop()) return;
  d.beginArray(d.key("zones"));
  for (int z = 1; z <= lv.zones; ++z) {
    d.beginObject({});
    d.number("id", z);
    d.text("message", d.rng().perMille(300) ? "" : d.sentence());
    d.text("name", d.rng().perMille(300) ? "" : numbered("Zone of", z));
    d.end('}');
  }
  d.end(']');
}

void writeStepEvents(Design& d, const Level& lv) {
  if (d.drop()) return;
  d.beginArray(d.key("step_events"));
  int n = d.rng().range(0, 3);
  for (int i = 0; i < n; ++i) {
    d.beginObject({});
    d.number("id", i + 1);
    d.number("event_id", d.eventRef());
    d.number("num_steps", 1, 50);
    for (int z = 1; z <= 16; ++z) {
      // With 3 zones, enabled_zone_1 to 3 are written and each of 4 to 16 has a 10% chance, which
      // adds entries for zones the level does not have.
      if (z <= lv.zones || d.rng().perMille(100)) d.number("enabled_zone_" + std::to_string(z), 0, 1);
    }
    d.end('}');
  }
  d.end(']');
}

void writeConfig(Design& d, const Level& lv) {
  if (d.dropSection()) return;
  d.beginObject("config");
  d.text("name", "Level of " + d.sentence());
  // Bounded, because a bent size must not rise above the real one.
  d.number("map_width", lv.width, Num::Bounded);
  d.number("map_height", lv.height, Num::Bounded);
  d.number("is_overland", lv.overland ? 1 : 0);
  writeArtSlots(d, lv);
  writeRestEvents(d, lv);
  writeEntryPoints(d, lv);
  writeZones(d, lv);
  writeStepEvents(d, lv);
  d.end('}');
}

// A wall slot of one of the level's wall sets, or "none".
std::string wallName(Design& d, const Level& lv) {
  Rng& rng = d.rng();
  if (rng.perMille(400)) return "none";
  // walls[0] is never "none", so each try has at least a one in three chance to succeed; three
  // failures give "none". A result reads like "Cave Walls - slot 3".
  for (int tries = 0; tries < 3; ++tries) {
    const std::string& set = lv.walls[rng.range(0, 2)];
    if (set != "none") return set + " - slot " + std::to_string(rng.range(1, 5));
  }
  return "none";
}

void writeCell(Design& d, const Level& lv, int x, int y) {
  Rng& rng = d.rng();
  d.beginObject({});
  // Exact keeps the coordinates inside the grid, though a wild design may still drop or repeat the
  // member.
  d.number("x", x, Num::Exact);
  d.number("y", y, Num::Exact);
  // cellEvent runs column by column: with a height of 10, the cell at x 2, y 3 is entry 23.
  d.number("event_id", lv.cellEvent[static_cast<size_t>(x * lv.height + y)]);
  d.number("zone", 0, lv.zones);
  // The test for an empty list comes first, since the range() below needs at least one name.
  if (lv.backdropNames.empty() || rng.perMille(300)) {
    d.phrase("backdrop", "none");
  } else {
    d.phrase("backdrop", lv.backdropNames[static_cast<size_t>(rng.range(0, static_cast<int>(lv.backdropNames.size()) - 1))]);
  }
  for (const char* side : {"north", "east", "south", "west"}) {
    std::string wall = std::string("wall_") + side;
    d.phrase(wall, wallName(d, lv));
    d.phrase(wall + "_blockage", kBlockages);
  }
  d.end('}');
}

void writeMapGrid(Design& d, const Level& lv) {
  if (d.dropSection()) return;
  d.beginArray("map_grid");
  for (int y = 0; y < lv.height; ++y) {
    for (int x = 0; x < lv.width; ++x) {
      if (d.wild() && d.rng().perMille(20)) continue;  // a cell the export left out
      int copies = d.wild() && d.rng().perMille(10) ? 2 : 1;
      // A second copy has the same coordinates and event but draws its zone, backdrop and walls
      // anew.
      for (int c = 0; c < copies; ++c) writeCell(d, lv, x, y);
    }
  }
  d.end(']');
}

void writeLevel(Design& d, int index, const Names& types) {
  // The level is drawn whole before anything is written, since the config, the grid and the events
  // all read from it.
  Level lv = drawLevel(d, index);
  d.beginObject({});
  d.number("id", lv.id, Num::Bounded);
  writeConfig(d, lv);
  writeMapGrid(d, lv);
  // index is passed and not lv.id, because writeEvents knows the first level by index 0.
  writeEvents(d, lv.width, lv.height, index, types);
  d.end('}');
}

}  // namespace

void writeLevels(Design& d, const Names& types) {
  if (d.dropSection()) return;
  d.beginArray("levels");
  for (int n = 0; n < d.size().levels; ++n) writeLevel(d, n, types);
  d.end(']');
}

}  // namespace gen
