// The sections of design.json, each written in the exporter's member order.
#pragma once

#include "Design.hpp"

namespace gen {

// Databases.cpp
void writeMonsters(Design& d);
void writeSpells(Design& d);
void writeItems(Design& d);

// Levels.cpp: every level with its config, map grid and events.
void writeLevels(Design& d, const Names& types);

// Events.cpp: one level's events, drawn from types; width and height are the level's.
void writeEvents(Design& d, int width, int height, int levelIndex, const Names& types);

}  // namespace gen
