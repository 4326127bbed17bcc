#pragma once
// One level converted in two halves, so that levels can be converted side by side
// (LevelScheduler.hpp): the only thing a level takes from the ones before it is the run-wide cell
// grid, and only the second half reads it.
#include <cstdint>
#include <string>

#include "art/ArtMap.hpp"
#include "json/JReader.hpp"
#include "levels/Zones.hpp"

namespace zorv {

class JWriter;
struct RunContext;

// What "config"."art_slots" gives a level: the art every zone carries and the two slot tables.
struct LevelArt {
  ZoneArt zone;
  WallSlotTable walls;
  BackdropSlotTable backdrops;
  int32_t line = 1;  // of "art_slots", where the slots' names come from
};

// What the first half of a level leaves for the second.
struct LevelHalf {
  explicit LevelHalf(const JReader& level) : config(level) {}
  JReader config;
  int32_t id = 0;
  ZoneRestSettings rest;
  int32_t overland = 0;
  LevelArt art;
};

// Everything up to the reading of the level's own cells into ctx.level.cellGrid.
void convertLevelStart(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half);
// From the map grid on; ctx.level.cellGrid holds the whole grid as this level leaves it.
void convertLevelRest(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half);

// "Level%03d.txt" with the level's id.
std::string levelFileName(JReader& level);

}  // namespace zorv
