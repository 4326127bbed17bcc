#include "levels/Levels.hpp"

#include <string>

#include "art/ArtMap.hpp"
#include "art/Pictures.hpp"
#include "driver/Fatal.hpp"
#include "driver/RunContext.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/Console.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {

constexpr int32_t kMaxMapSize = 100;

// What "config"."art_slots" gives a level: the art every zone carries and the two slot tables.
struct LevelArt {
  ZoneArt zone;
  WallSlotTable walls;
  BackdropSlotTable backdrops;
};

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
  art.walls = buildWallSlotTable(slots);
  const int32_t isOverland = config.getInt("is_overland");
  art.backdrops = buildBackdropSlotTable(slots, isOverland, levelId);
  return art;
}

void readMapCells(RunContext& ctx, JReader& level, const LevelArt& art) {
  JReader grid(level);
  if (!grid.enterList("map_grid")) return;
  for (;;) {
    grid.optional = true;
    if (!grid.nextElement()) break;
    grid.enterElement();
    readMapCell(ctx, grid, art.walls, art.backdrops);
    grid.leave();
  }
  grid.leave();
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
  }
  writer.endArray();
}

void writeBackgroundSets(const RunContext& ctx, JWriter& writer, const BackdropSlotTable& backdrops) {
  writer.beginArray("backgroundSets");
  for (const std::string& slot : backdrops) {
    writer.beginElement();
    writeBackgroundSet(writer, BackgroundSet{mapBackdropGraphic(ctx, slot)});
  }
  writer.endArray();
}

}  // namespace

void convertLevels(RunContext& ctx, JReader& global, JReader& levels) {
  (void)global;
  for (;;) {
    levels.optional = true;
    if (!levels.nextElement()) break;
    levels.enterElement();
    const std::string fileName = format("Level%03d.txt", levels.getInt("id"));
    OutputFile file;
    if (!file.open(ctx.outputPath(fileName), fileName, OutputFile::Mode::Raw)) {
      fatalError(format("Cannot open output file '%s'", fileName.c_str()));
    }
    JWriter writer(file);
    writer.openObject();
    writer.writeString("ZORVExport Version", format("%s:%s", ctx.buildDate.c_str(), ctx.buildTime.c_str()));
    writer.writeString("ConverZORV Version", converterVersion);
    convertLevel(ctx, levels, writer);
    writer.endObject();
    file.close();
    levels.leave();
  }
}

void convertLevel(RunContext& ctx, JReader& level, JWriter& writer) {
  const int32_t id = level.getInt("id");
  consolePrintf("Converting level %d\n", id);
  writer.writeInt("comment ZORV json line number = ", level.elementLine());
  writer.writeInt("level", id);

  ctx.entryDirectory.push_back(LevelEntry{id, {}});
  // Wraps rather than overflows for the lowest id.
  ctx.currentLevelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);

  // Without "config" its keys are looked up in the level object itself, each one reported.
  JReader config(level);
  config.enterObject("config");
  const ZoneRestSettings rest = readZoneRestSettings(config);

  writer.beginObject("levelInfo");
  ctx.mapWidth = config.getInt("map_width");
  ctx.mapHeight = config.getInt("map_height");
  writer.writeInt("width", ctx.mapWidth);
  writer.writeInt("height", ctx.mapHeight);
  if (ctx.mapWidth > kMaxMapSize || ctx.mapHeight > kMaxMapSize) fatalError("Map too large");
  const int32_t overland = config.getInt("is_overland");
  writer.writeInt("overland", overland);
  writer.writeString("avStyle", "AnyView");
  writer.writeString("name", config.getString("name"));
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
  const LevelArt art = readLevelArt(level, config, id);
  readMapCells(ctx, level, art);
  if (overland != 0) applyOverlandBackdrops(ctx);
  writeMapGrid(ctx, writer);
  writeZones(ctx, config, writer, rest, art.zone);
  writeSpecialKeys(writer);
  {
    JReader events(level);
    convertLevelEvents(ctx, events, writer);
  }
  writer.writeString("avArt", "AreaViewZoneArt.png");
  writer.beginArray("asl");
  writer.endArray();
  writeStepEvents(config, writer);
  writeWalls(ctx, writer, art.walls);
  writeBackgroundSets(ctx, writer, art.backdrops);
  writer.endObject();
}

}  // namespace zorv
