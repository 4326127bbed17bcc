#include "levels/Levels.hpp"

#include <algorithm>
#include <string>

#include "art/ArtMap.hpp"
#include "art/Pictures.hpp"
#include "driver/LevelPictures.hpp"
#include "driver/Outputs.hpp"
#include "driver/RunContext.hpp"
#include "events/EventDispatch.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/LevelHalves.hpp"
#include "levels/LevelWorkers.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {

constexpr int32_t kMaxMapSize = 100;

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

void writeSpecialKeys(JWriter& writer) {
  writer.beginArray("specialKeys");
  for (int i = 0; i < 8; ++i) {
    writer.beginElement();
    writer.writeQuoted("0");
  }
  writer.endArray();
}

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
  const int32_t width = std::clamp(ctx.mapWidth, 0, LevelCellGrid::kSize);
  const int32_t height = std::clamp(ctx.mapHeight, 0, LevelCellGrid::kSize);
  picture.cells.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 10);
  // A blockage's text is a row of one static table: its address names it. Neighbouring cells
  // mostly share a backdrop. Both spare comparing texts 50000 times a level.
  std::vector<std::pair<const char*, int32_t>> blockRows;
  auto blockRow = [&](CellBlock block) {
    const std::string_view text = block;
    for (const auto& [at, row] : blockRows) {
      if (at == text.data()) return row;
    }
    blockRows.emplace_back(text.data(), LevelPicture::rowOf(picture.blocks, text));
    return blockRows.back().second;
  };
  std::string lastBackdrop;
  int32_t lastBackdropRow = -1;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const MapCell& c = ctx.cellGrid->at(x, y);
      const std::string_view backdrop = c.backdrop;
      if (lastBackdropRow < 0 || backdrop != lastBackdrop) {
        lastBackdrop = std::string(backdrop);
        lastBackdropRow = LevelPicture::rowOf(picture.backdrops, backdrop);
      }
      std::string& cells = picture.cells;
      LevelPicture::putValue(cells, lastBackdropRow);
      LevelPicture::putValue(cells, c.zone);
      for (const auto& [wall, block] : {std::pair<int32_t, CellBlock>{c.wallNorth, c.blockNorth},
                                        {c.wallEast, c.blockEast}, {c.wallSouth, c.blockSouth},
                                        {c.wallWest, c.blockWest}}) {
        LevelPicture::putValue(cells, wall);
        LevelPicture::putValue(cells, blockRow(block));
      }
    }
  }
  if (!ctx.entryDirectory.empty()) {
    for (const EntryPoint& e : ctx.entryDirectory.back().entryPoints) picture.entries.push_back({e.id, e.facing, e.x, e.y});
  }
}

}  // namespace

void convertLevelStart(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half) {
  const int32_t id = level.getInt("id");
  half.id = id;
  ConversionPlaceScope place(levelPlace(id, level));
  consolePrintf("Converting level %d\n", id);
  writer.writeInt("comment ZORV json line number = ", level.elementLine());
  writer.writeInt("level", id);
  ctx.levelPicture = ctx.levelPictures ? ctx.levelPictures->begin(level.elementLine()) : nullptr;

  ctx.entryDirectory.push_back(LevelEntry{id, {}});
  // Wraps rather than overflows for the lowest id.
  ctx.currentLevelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);

  // Without "config" its keys are looked up in the level object itself, each one reported.
  JReader& config = half.config;
  config.enterObject("config");
  half.rest = readZoneRestSettings(config);

  writer.beginObject("levelInfo");
  ctx.mapWidth = config.getInt("map_width");
  ctx.mapHeight = config.getInt("map_height");
  writer.writeInt("width", ctx.mapWidth);
  writer.writeInt("height", ctx.mapHeight);
  if (ctx.mapWidth > kMaxMapSize || ctx.mapHeight > kMaxMapSize) fatalError("Map too large");
  half.overland = config.getInt("is_overland");
  writer.writeInt("overland", half.overland);
  writer.writeString("avStyle", "AnyView");
  const std::string name = config.getString("name");
  writer.writeString("name", name);
  if (LevelPicture* picture = ctx.levelPicture) {
    picture->id = id;
    picture->line = level.elementLine();
    picture->width = ctx.mapWidth;
    picture->height = ctx.mapHeight;
    picture->overland = half.overland;
    picture->name = name;
  }
  writer.writeString("stepSound", "");
  writer.writeString("bumpSound", "");
  writer.beginObject("backgroundSounds");
  writer.endObject();
  writeEntryPoints(config, writer, ctx.entryDirectory.back());
  writer.endObject();

  writer.beginObject("levelData");
  writer.writeInt("width", config.getInt("map_width"));
  writer.writeInt("height", config.getInt("map_height"));
  writer.writeString("version", "???");
  writer.writeString("prevZone", "???");
  half.art = readLevelArt(level, config, id);
  readMapCells(ctx, level, half.art.walls, half.art.backdrops);
}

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
  conversionPlace().line = half.art.line;
  writeWalls(ctx, writer, half.art.walls);
  writeBackgroundSets(ctx, writer, half.art.backdrops);
  writer.endObject();
  if (ctx.levelPicture) takePicture(ctx, *ctx.levelPicture);
  ctx.levelPicture = nullptr;
}

std::string levelFileName(JReader& level) { return format("Level%03d.txt", level.getInt("id")); }

namespace {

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
  if (convertLevelsSideBySide(ctx, levels)) return;
  convertLevelsInTurn(ctx, levels);
}

void convertLevel(RunContext& ctx, JReader& level, JWriter& writer) {
  LevelHalf half(level);
  convertLevelStart(ctx, level, writer, half);
  if (half.overland != 0) applyOverlandBackdrops(ctx);
  convertLevelRest(ctx, level, writer, half);
}

}  // namespace zorv
