/*
 * Turns a level of the design into its JSON text file, working in two halves around the cell grid.
 * The first half writes the level's head, reads its art slots and reads its cells into the grid;
 * the second writes the grid, zones, events, walls and backgrounds. Between them the overland
 * backdrops go in, or, when levels run side by side, the level's cells are laid over the run-wide
 * grid. What the second half needs from the first travels in LevelHalf and ctx.level, so the
 * halves must run in that order on the same context, reader and writer. When pictures are
 * collected, a compact copy of the finished level is kept too.
 */
#include "levels/Levels.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

#include "art/ArtMap.hpp"
#include "art/Pictures.hpp"
#include "events/EventDispatch.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/LevelHalves.hpp"
#include "levels/LevelScheduler.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "run/LevelPictures.hpp"
#include "run/Outputs.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// Largest width or height accepted: 100 passes, 101 ends the run.
constexpr int32_t kMaxMapSize = 100;

// Reads through a cursor of its own, so level stays where it is for the cells and events read
// later. A combat art of "none" falls back to a fixed picture: "none" for dungeon_combat gives
// "dungeon_Rock.png".
LevelArt readLevelArt(JReader& level, JReader& config, int32_t levelId) {
  LevelArt art;
  JReader slots(level);
  slots.enterObject("config");
  slots.enterObject("art_slots");
  std::string dungeon = slots.getString("dungeon_combat");
  if (dungeon == "none") dungeon = "Rock";
  art.zone.indoorCombatArt = "dungeon_" + dungeon + ".png";
  std::string wilderness = slots.getString("wilderness_combat");
  if (wilderness == "none") wilderness = "River";
  art.zone.outdoorCombatArt = "wilderness_" + wilderness + ".png";
  art.zone.treasurePicture = slots.getString("treasure");
  art.zone.campPicture = slots.getString("camp");
  art.line = slots.reportLine();
  art.walls = buildWallSlotTable(slots);
  const int32_t isOverland = config.getInt("is_overland");
  art.backdrops = buildBackdropSlotTable(slots, isOverland, levelId);
  return art;
}

// Nothing is read from the design here: the output gets eight entries of "0" whatever the level
// holds.
void writeSpecialKeys(JWriter& writer) {
  writer.beginArray("specialKeys");
  for (int i = 0; i < 8; ++i) {
    writer.beginElement();
    writer.writeQuoted("0");
  }
  writer.endArray();
}

// The files go to the output and to the picture in the same slot order. ctx is const, but the
// picture it points to is filled through it.
void writeWalls(const RunContext& ctx, JWriter& writer, const WallSlotTable& walls) {
  writer.beginArray("walls");
  for (const std::string& slot : walls) {
    writer.beginElement();
    const WallSlotGraphics files = mapWallSlotGraphics(ctx, slot);
    writeWallDefinition(writer, WallDefinition{files.wallFile, files.doorFile, files.overlayFile});
    if (ctx.levelPicture) ctx.levelPicture->walls.push_back({files.wallFile, files.doorFile, files.overlayFile});
  }
  writer.endArray();
}

void writeBackgroundSets(const RunContext& ctx, JWriter& writer, const BackdropSlotTable& backdrops) {
  writer.beginArray("backgroundSets");
  for (const std::string& slot : backdrops) {
    writer.beginElement();
    const std::string file = mapBackdropGraphic(ctx, slot);
    writeBackgroundSet(writer, BackgroundSet{file});
    if (ctx.levelPicture) ctx.levelPicture->backgrounds.push_back(file);
  }
  writer.endArray();
}

// A fatal error while a level is converted names it, and the line of its opening brace until a
// record of it is converted.
ConversionPlace levelPlace(int32_t id, const JReader& level) {
  ConversionPlace place;
  place.hasLevel = true;
  place.level = id;
  place.line = level.reportLine();
  return place;
}

// The cells as the map grid was written, and the entry points.
void takePicture(const RunContext& ctx, LevelPicture& picture) {
  // A negative size counts as 0; cast to size_t unclamped, it would ask for an enormous string
  // below.
  const int32_t width = std::clamp(ctx.level.mapWidth, 0, LevelCellGrid::kSize);
  const int32_t height = std::clamp(ctx.level.mapHeight, 0, LevelCellGrid::kSize);
  // A blockage is one byte, a code of the blockage table: the code names its row. Neighbouring
  // cells mostly share a backdrop, whose bytes are compared whole. Both spare comparing texts
  // 50000 times a level.
  static_assert(sizeof(CellBlock) == 1 && std::is_trivially_copyable_v<CellBlock>);
  // Row of each possible blockage byte, -1 until it is first met, so a code is looked up in
  // picture.blocks once per level.
  int32_t blockRows[256];
  std::fill(std::begin(blockRows), std::end(blockRows), -1);
  auto blockRow = [&](CellBlock block) {
    uint8_t code = 0;
    std::memcpy(&code, &block, 1);
    if (blockRows[code] < 0) blockRows[code] = LevelPicture::rowOf(picture.blocks, block);
    return blockRows[code];
  };
  static_assert(std::is_trivially_copyable_v<CellText>);
  CellText lastBackdrop;
  int32_t lastBackdropRow = -1;
  // The order of these ten values is the layout of a cell in the picture: backdrop and zone, then
  // wall and blockage for north, east, south and west. Both passes below take it from here.
  auto values = [&](const MapCell& c, int32_t (&v)[10]) {
    // Unequal bytes can still spell the same text, so the texts are compared before a new row is
    // looked up. The bytes are remembered either way, which lets the next cell like this one match
    // at once.
    if (lastBackdropRow < 0 || std::memcmp(&c.backdrop, &lastBackdrop, sizeof lastBackdrop) != 0) {
      if (lastBackdropRow < 0 || std::string_view(c.backdrop) != std::string_view(lastBackdrop)) {
        lastBackdropRow = LevelPicture::rowOf(picture.backdrops, c.backdrop);
      }
      lastBackdrop = c.backdrop;
    }
    v[0] = lastBackdropRow;
    v[1] = c.zone;
    v[2] = c.wallNorth;
    v[3] = blockRow(c.blockNorth);
    v[4] = c.wallEast;
    v[5] = blockRow(c.blockEast);
    v[6] = c.wallSouth;
    v[7] = blockRow(c.blockSouth);
    v[8] = c.wallWest;
    v[9] = blockRow(c.blockWest);
  };
  // Column by column, as the grid lies in memory (row by row would miss the cache at every
  // cell), each cell's ten characters put at its place in the rows; a value of more than one
  // character (rare) makes the rows again one after the other.
  std::string& cells = picture.cells;
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 10, 'A');
  bool small = true;
  for (int32_t x = 0; x < width && small; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      int32_t v[10];
      values(ctx.level.cellGrid->at(x, y), v);
      // With a width of 3, the cell at x 1, y 2 starts at (2 * 3 + 1) * 10 = 70.
      char* p = cells.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 10;
      for (const int32_t value : v) {
        // The mask below keeps the index inside the 64 digits even for a value that does not fit:
        // 64 is written as digit 0. That wrong character does no harm, since clearing small
        // discards the whole text.
        if (value < 0 || value >= 64) small = false;
        *p++ = LevelPicture::kDigits[value & 63];
      }
    }
  }
  // Fixed places no longer work once a value takes more than one character, so the text is built
  // by appending, which has to go row by row to give the same cell order.
  if (!small) {
    cells.clear();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        int32_t v[10];
        values(ctx.level.cellGrid->at(x, y), v);
        for (const int32_t value : v) LevelPicture::putValue(cells, value);
      }
    }
  }
  // The last entry is this level's, added by convertLevelStart.
  if (!ctx.level.entryDirectory.empty()) {
    for (const EntryPoint& e : ctx.level.entryDirectory.back().entryPoints) picture.entries.push_back({e.id, e.facing, e.x, e.y});
  }
}

}  // namespace

// Stops once the cells are read and leaves "levelData" open in the writer for convertLevelRest to
// close. Nothing here may rely on cells of earlier levels, because side by side they are not laid
// in until this returns.
void convertLevelStart(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half) {
  const int32_t id = level.getInt("id");
  half.id = id;
  ConversionPlaceScope place(levelPlace(id, level));
  consolePrintf("Converting level %d\n", id);
  writer.writeInt("comment ZORV json line number = ", level.elementLine());
  writer.writeInt("level", id);
  // Null when no pictures are collected, which is why each use of it is guarded.
  ctx.levelPicture = ctx.levelPictures ? ctx.levelPictures->begin(level.elementLine()) : nullptr;

  // Added before the entry points are written, since writeEntryPoints is handed this entry.
  ctx.level.entryDirectory.push_back(LevelEntry{id, {}});
  // Wraps rather than overflows for the lowest id.
  ctx.level.currentLevelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);

  // Without "config" its keys are looked up in the level object itself, each one reported.
  JReader& config = half.config;
  config.enterObject("config");
  half.rest = readZoneRestSettings(config);

  writer.beginObject("levelInfo");
  ctx.level.mapWidth = config.getInt("map_width");
  ctx.level.mapHeight = config.getInt("map_height");
  writer.writeInt("width", ctx.level.mapWidth);
  writer.writeInt("height", ctx.level.mapHeight);
  // Checked before any cell is read; the level's file already holds both sizes by then.
  if (ctx.level.mapWidth > kMaxMapSize || ctx.level.mapHeight > kMaxMapSize) fatalError("Map too large");
  half.overland = config.getInt("is_overland");
  writer.writeInt("overland", half.overland);
  writer.writeString("avStyle", "AnyView");
  const std::string name = config.getString("name");
  writer.writeString("name", name);
  if (LevelPicture* picture = ctx.levelPicture) {
    picture->id = id;
    picture->line = level.elementLine();
    picture->width = ctx.level.mapWidth;
    picture->height = ctx.level.mapHeight;
    picture->overland = half.overland;
    picture->name = name;
  }
  writer.writeString("stepSound", "");
  writer.writeString("bumpSound", "");
  writer.beginObject("backgroundSounds");
  writer.endObject();
  writeEntryPoints(config, writer, ctx.level.entryDirectory.back());
  writer.endObject();

  writer.beginObject("levelData");
  writer.writeInt("width", config.getInt("map_width"));
  writer.writeInt("height", config.getInt("map_height"));
  writer.writeString("version", "???");
  writer.writeString("prevZone", "???");
  // The cells are read against these wall and backdrop tables, so the art has to come first.
  half.art = readLevelArt(level, config, id);
  readMapCells(ctx, level, half.art.walls, half.art.backdrops);
}

// Needs the grid in its final state, with earlier levels' cells and overland backdrops in place.
// The place is set anew because the one in convertLevelStart lasted only for that call.
void convertLevelRest(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half) {
  ConversionPlaceScope place(levelPlace(half.id, level));
  writeMapGrid(ctx, writer);
  writeZones(ctx, half.config, writer, half.rest, half.art.zone);
  writeSpecialKeys(writer);
  {
    JReader events(level);
    convertLevelEvents(ctx, events, writer);
  }
  writer.writeString("avArt", "AreaViewZoneArt.png");
  writer.beginArray("asl");
  writer.endArray();
  writeStepEvents(half.config, writer);
  // Converting events may have moved the line; a fatal error in the walls or backgrounds should
  // name the art slots they came from.
  conversionPlace().line = half.art.line;
  writeWalls(ctx, writer, half.art.walls);
  writeBackgroundSets(ctx, writer, half.art.backdrops);
  // Closes "levelData"; the outermost object is left to the caller.
  writer.endObject();
  if (ctx.levelPicture) takePicture(ctx, *ctx.levelPicture);
  ctx.levelPicture = nullptr;
}

// Pads to three digits without cutting longer ids: 7 gives "Level007.txt", 1234 gives
// "Level1234.txt".
std::string levelFileName(JReader& level) { return format("Level%03d.txt", level.getInt("id")); }

namespace {

// The file is created before its level is converted, so one that cannot be created fails before
// the level's first text is shown. The last endObject closes the object opened by writeJsonHead.
void convertLevelsInTurn(RunContext& ctx, JReader& levels) {
  levels.forEachElement([&](JReader& level) {
    const std::string fileName = levelFileName(level);
    OutputFile file;
    createOutput(ctx, file, fileName, OutputFile::Mode::Raw);
    JWriter writer(file);
    writeJsonHead(ctx, writer);
    convertLevel(ctx, level, writer);
    writer.endObject();
    file.close();
  });
}

}  // namespace

void convertLevels(RunContext& ctx, JReader& global, JReader& levels) {
  (void)global;
  // False means nothing was converted, so starting from the first level repeats no work. A failing
  // level leaves as an exception and does not reach the fallback.
  if (convertLevelsSideBySide(ctx, levels)) return;
  convertLevelsInTurn(ctx, levels);
}

// Here the cells are read straight into the run's own grid, so no merge is needed between the
// halves. LevelJob runs the same steps with its merge in the middle; a step added here has to be
// added there as well.
void convertLevel(RunContext& ctx, JReader& level, JWriter& writer) {
  LevelHalf half(level);
  convertLevelStart(ctx, level, writer, half);
  if (half.overland != 0) applyOverlandBackdrops(ctx);
  convertLevelRest(ctx, level, writer, half);
}

}  // namespace zorv
