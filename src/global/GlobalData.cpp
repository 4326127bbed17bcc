/*
 * Writes GlobalData.txt, the target's design-wide settings, from a small set of values in the
 * source's global data and many fixed ones. writeGlobalData opens the output, looks up the start
 * position in the level entry directory, and then writes the members one after another through a
 * single JWriter. The helpers write their block at the writer's current place, so the order of the
 * calls is the order of the members in the file. Fixed tables supply the pictures, coins and
 * experience levels.
 */
#include "global/GlobalData.hpp"

#include <array>
#include <string>
#include <string_view>

#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/OutputFile.hpp"
#include "run/Outputs.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// The position in this list is the number written as startFacing, so "South" gives 2.
constexpr std::array<std::string_view, 4> StartFacingNames = {"North", "East", "South", "West"};

// A font description as the signed bytes the target keeps: height 16, weight 700 (-68, 2),
// then 3 and 2, and the face name SYSTEM.
constexpr std::array<int32_t, 64> LogFont = {
    16,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,
    -68, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 83, 89, 83, 84,
    69,  77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,
    0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0};

struct NamedPicture {
  std::string_view member;
  std::string_view name;
};

// One object is written per row, in this order. A picture may serve several members, as
// border_Horizontal.png does for hBarVPArt and hBarCombArt.
constexpr std::array<NamedPicture, 10> InterfacePictures = {{
    {"hBarVPArt", "border_Horizontal.png"},
    {"vBarVPArt", "border_Vertical.png"},
    {"frameVPArt", "border_Viewport.png"},
    {"vBarCombArt", "border_Vertical.png"},
    {"hBarCombArt", "border_Horizontal.png"},
    {"combatWallArt", "cw_defcw.png"},
    {"combatCursorArt", "cursor_Combat.png"},
    {"combatDeathIcon", "cursor_CombatDying.png"},
    {"combatPetrifidIcon", "cursor_CombatPetrified.png"},
    {"combatDeathArt", "cursor_CombatDeath.png"},
}};

struct Coin {
  std::string_view name;
  double rate;
  int32_t isBase;
};

// The five nameless rows are written too, so the array has ten elements although five coins are
// named.
constexpr std::array<Coin, 10> Coins = {{
    {"Platinum", 1, 1},
    {"Electrum", 10, 1},
    {"Gold", 5, 1},
    {"Silver", 100, 1},
    {"Copper", 1000, 1},
    {"", 0, 0},
    {"", 0, 0},
    {"", 0, 0},
    {"", 0, 0},
    {"", 0, 0},
}};

// Pairs four flags with four signed amounts. In the table a flag is 1 where its amount is nonzero,
// and VETERAN has 0 for all eight.
struct ExperienceLevel {
  std::string_view name;
  int32_t modifyHD;
  int32_t modifyQty;
  int32_t modifyMonsterExp;
  int32_t modifyAllExp;
  int8_t hdAmount;
  int8_t qtyAmount;
  int8_t mExpAmount;
  int8_t aExpAmount;
};

constexpr std::array<ExperienceLevel, 5> ExperienceLevels = {{
    {"NOVICE", 1, 1, 1, 1, -20, -50, -30, -10},
    {"SQUIRE", 1, 1, 1, 1, -10, -25, -15, -5},
    {"VETERAN", 0, 0, 0, 0, 0, 0, 0, 0},
    {"ADEPT", 1, 1, 1, 1, 10, 25, 15, 5},
    {"CHAMPION", 1, 1, 1, 1, 20, 50, 30, 10},
}};

// The defaults are the result when no entry point matches: x 0, y 0 and facing 0, which is North.
struct StartPosition {
  int32_t x = 0;
  int32_t y = 0;
  int32_t facing = 0;
};

// Every match counts, so the last matching entry point of the last matching level wins; a facing
// text outside the four names keeps the facing found so far.
StartPosition findStartPosition(const LevelEntryDirectory& directory, int32_t level, int32_t entry) {
  StartPosition start;
  for (const LevelEntry& l : directory) {
    if (l.levelId != level) continue;
    for (const EntryPoint& e : l.entryPoints) {
      if (e.id != entry) continue;
      start.x = e.x;
      start.y = e.y;
      for (size_t i = 0; i < StartFacingNames.size(); ++i) {
        if (e.facing == StartFacingNames[i]) start.facing = static_cast<int32_t>(i);
      }
    }
  }
  return start;
}

// Special items and special keys: named from the design, everything else fixed.
void writeSpecialObjects(JReader& global, JWriter& writer, std::string_view member, const char* keyFormat,
                         int32_t count) {
  writer.beginArray(member);
  // Numbers run from 1 and serve as both the id and the key: with "special_item_%03d" the first
  // key is special_item_001 and, for a count of 12, the last is special_item_012. The format has
  // to take exactly one int.
  for (int32_t i = 1; i <= count; ++i) {
    writer.beginElement();
    writer.openObject();
    // Made anew for each element because readString leaves its target alone when the key is
    // missing; a string kept across the loop would repeat the previous name instead of giving an
    // empty one.
    std::string name;
    global.readString(format(keyFormat, i), name);
    writer.writeString("name", name);
    writer.writeInt("id", i);
    writer.writeInt("stage", 0);
    writer.writeInt("examineEvent", 0);
    writer.writeString("examineLabel", "EXAMINE");
    writer.writeInt("canBeDropped", 1);
    writer.endObject();
  }
  writer.endArray();
}

// Takes no reader: the 44 names, quest_001 to quest_044, come from the counter, and each quest
// begins at stage 0 as "Not Started".
void writeQuests(JWriter& writer) {
  writer.beginArray("quests");
  for (int32_t i = 1; i <= 44; ++i) {
    writer.beginElement();
    writer.openObject();
    writer.writeString("name", format("quest_%03d", i));
    writer.writeInt("id", i);
    writer.writeString("state", "Not Started");
    writer.writeInt("stage", 0);
    writer.endObject();
  }
  writer.endArray();
}

void writeEmptyArray(JWriter& writer, std::string_view member) {
  writer.beginArray(member);
  writer.endArray();
}

void writeEmptyObject(JWriter& writer, std::string_view member) {
  writer.beginObject(member);
  writer.endObject();
}

void writeTitleScreenData(JWriter& writer) {
  writer.beginObject("titleScreenData");
  writer.writeInt("timeout", 0);
  writeEmptyArray(writer, "titles");
  writer.endObject();
}

// The picture objects go straight into the enclosing object, with no array or parent member around
// them, so an object must be open when this is called.
void writeInterfacePictures(JWriter& writer) {
  for (const NamedPicture& picture : InterfacePictures) {
    writer.beginObject(picture.member);
    writeEmptyArray(writer, "picType");
    writer.writeString("name", picture.name);
    writer.endObject();
  }
}

void writeCursorArt(JWriter& writer) {
  writer.beginObject("cursorArt");
  // The mask has one bit set, bit 16, so it stands for a single entry of PictureTypeNames.
  writer.writeFlagList("picType", 1u << 16, PictureTypeNames);
  writer.writeString("filename", "cursor_Arrows.png");
  // From here on this block gives its numbers and booleans as strings, unlike the writeInt and
  // writeBool members elsewhere; changing the call changes the type in the file.
  writer.writeString("timeDelay", "0");
  writer.writeString("numFrame", "15");
  writer.writeString("width", "32");
  writer.writeString("height", "32");
  writer.writeString("flags", "4");
  writer.writeString("maxLoops", "1");
  writer.writeString("style", "0");
  writer.writeString("allowCentering", "true");
  writer.writeString("useAlpha", "false");
  writer.writeString("alpha", "0");
  writer.endObject();
}

void writeValuables(JWriter& writer, std::string_view member, int32_t minValue, int32_t maxValue,
                    std::string_view names) {
  writer.beginObject(member);
  writer.writeInt("minValue", minValue);
  writer.writeInt("maxValue", maxValue);
  writer.writeString("names", names);
  writer.endObject();
}

void writeCoins(JWriter& writer) {
  writer.beginArray("coins");
  for (const Coin& coin : Coins) {
    // The lambda captures coin and writer by reference, so it has to run within this pass of the
    // loop.
    writer.oneLineElement([&] {
      writer.writeString("name", coin.name);
      writer.writeDouble("rate", coin.rate);
      writer.writeInt("isBase", coin.isBase);
    });
  }
  writer.endArray();
}

void writeExperienceLevels(JWriter& writer) {
  writer.beginArray("data");
  for (const ExperienceLevel& level : ExperienceLevels) {
    writer.beginElement();
    writer.openObject();
    writer.writeString("name", level.name);
    writer.writeInt("modifyHD", level.modifyHD);
    writer.writeInt("modifyQty", level.modifyQty);
    writer.writeInt("modifyMonsterExp", level.modifyMonsterExp);
    writer.writeInt("modifyAllExp", level.modifyAllExp);
    writer.writeInt("hdAmount", level.hdAmount);
    writer.writeInt("qtyAmount", level.qtyAmount);
    writer.writeInt("mExpAmount", level.mExpAmount);
    writer.writeInt("aExpAmount", level.aExpAmount);
    writer.endObject();
  }
  writer.endArray();
}

}  // namespace

// Needs the level entry directory in ctx to be filled beforehand, since the start coordinates and
// facing come from there and not from the global data.
void writeGlobalData(RunContext& ctx, JReader& global) {
  static constexpr std::string_view kFileName = "GlobalData.txt";
  OutputFile file;
  createOutput(ctx, file, kFileName, OutputFile::Mode::Raw);
  JWriter writer(file);
  // The last endObject of this function has no beginObject here; it pairs with the head written by
  // this call.
  writeJsonHead(ctx, writer);
  writer.writeString("version", "0.914");
  writer.writeString("designName", global.getString("design_name"));

  // A missing start level or entry counts as 0.
  int32_t startLevel = 0;
  global.readInt("start_level", startLevel);
  int32_t startEntry = 0;
  global.readInt("start_entrypoint", startEntry);
  // With start_level 3 and start_entrypoint 2, a level 3 whose entry 2 is at x 10, y 7 facing
  // "East" gives startXY 10, 7 and startFacing 1.
  const StartPosition start = findStartPosition(ctx.level.entryDirectory, startLevel, startEntry);
  writer.writeInt("startLevel", startLevel);
  const int32_t startXY[2] = {start.x, start.y};
  writer.writeIntArray("startXY", startXY, 2);
  writer.writeInt("startFacing", start.facing);

  writer.writeString("startTime", "800");
  writer.writeInt("startExp", global.getInt("start_experience"));
  writer.writeString("startExpType", "0");
  writer.writeInt("startPlatinum", global.getInt("start_platinum"));
  writer.writeInt("startGem", global.getInt("start_gem"));
  writer.writeInt("startJewelry", global.getInt("start_jewelry"));
  writer.writeBool("deadAtZeroHP", false);
  writeSpecialObjects(global, writer, "specialItems", "special_item_%03d", 12);
  writeSpecialObjects(global, writer, "specialKeys", "special_key_%03d", 8);
  writeQuests(writer);
  writer.writeString("dungeonTimeDelta", "1");
  writer.writeString("dungeonSearchDelta", "10");
  writer.writeString("wildernessTimeDelta", "720");
  writer.writeString("wildernessSearchDelta", "1080");
  writer.writeString("autoDaken", "0");
  writer.writeString("autoAarkenAmount", "256");
  writer.writeString("startDarken", "0");
  writer.writeString("endDarken", "0");
  writer.writeString("minPCs", "1");
  writer.writeString("maxPartySize", "6");
  writer.writeString("maxPCs", "12");
  writer.writeString("allowCharCreate", "1");
  writer.writeString("mapArt", "AreaViewArt.png");
  writer.writeIntArray("logFont", LogFont.data(), static_cast<int>(LogFont.size()));
  writer.writeString("IconBgArt", "iconBackground.png");
  writer.writeString("BackgroundArt", "");
  writer.writeString("CreditsBgArt", "Credits.png");
  writeEmptyArray(writer, "smallPics");
  writeEmptyArray(writer, "iconPics");
  writeTitleScreenData(writer);
  writeInterfacePictures(writer);
  writeCursorArt(writer);
  writer.writeString("charHit", "");
  writer.writeString("charMiss", "");
  writer.writeString("partyBump", "sound_Bump.wav");
  writer.writeString("partyStep", "sound_Step.wav");
  writer.writeString("deathMusic", "");
  writeEmptyObject(writer, "introMusic");
  writeEmptyObject(writer, "campMusic");
  writeEmptyArray(writer, "specialObjects");
  writeEmptyArray(writer, "specialObjects");
  writeEmptyArray(writer, "quests");
  writeEmptyArray(writer, "characterList");
  writer.writeInt("weight", 10);
  writer.writeInt("highestRate", 1000);
  writer.writeString("hrType", "ItemType04");
  writer.writeString("defType", "ItemType01");
  writeValuables(writer, "gems", 1, 100, "Gem");
  writeValuables(writer, "jewels", 10, 1000, "Jewelry");
  writeCoins(writer);
  int32_t defaultLevel = 0;
  // The same key as for startLevel is read again, so both members carry the same number, and 0 if
  // it is missing.
  global.readInt("start_level", defaultLevel);
  writer.writeInt("defaultLevel", defaultLevel);
  writeExperienceLevels(writer);
  writer.endObject();
  // The outermost object must be ended first, as writer puts its text into this file.
  file.close();
}

}  // namespace zorv
