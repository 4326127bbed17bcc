#include "levels/MapGrid.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"
#include "json/TextScans.hpp"
#include "json/WordScan.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// Passes over the grid never leave it, whatever map size they are given.
int32_t clampToGrid(int32_t size) { return std::min(size, LevelCellGrid::kSize); }

// A cell's members in the usual order of a design.
enum CellMember : uint8_t {
  kX, kY, kEventId, kZone, kBackdrop, kWallNorth, kBlockNorth, kWallEast, kBlockEast,
  kWallSouth, kBlockSouth, kWallWest, kBlockWest, kCellMembers
};
constexpr std::string_view CellMemberNames[kCellMembers] = {
    "x", "y", "event_id", "zone", "backdrop", "wall_north", "wall_north_blockage", "wall_east",
    "wall_east_blockage", "wall_south", "wall_south_blockage", "wall_west", "wall_west_blockage"};

// The names as ids of the name table that the cells are read with, resolved once a level.
struct CellMemberIds {
  explicit CellMemberIds(const JReader& cells) { cells.nameIds(CellMemberNames, kCellMembers, ids); }
  uint32_t ids[kCellMembers];
};

// The cell's members, found in one pass; a member that is not there is looked up by name as
// usual, at the same point of the reading, so that a miss is marked and reported as before.
class CellMembers {
 public:
  CellMembers(JReader& cell, const CellMemberIds& names) : cell_(cell) {
    cell.findEach(names.ids, kCellMembers, nodes_);
  }

  const JNode* find(CellMember m) { return nodes_[m] ? nodes_[m] : cell_.find(CellMemberNames[m]); }
  // What getString gives (a missing name reported, read as empty), without a copy.
  std::string_view text(CellMember m) {
    const JNode* node = find(m);
    return node ? cell_.textOf(node) : std::string_view();
  }
  // What readInt gives.
  bool readInt(CellMember m, int32_t& out) {
    const JNode* node = find(m);
    if (node) out = JReader::lowBits<int32_t>(JReader::leadingInt64(cell_.textOf(node)));
    return node != nullptr;
  }
  int32_t getInt(CellMember m) {
    int32_t value = 0;
    readInt(m, value);
    return value;
  }

 private:
  JReader& cell_;
  const JNode* nodes_[kCellMembers];
};

// One element of "map_grid"; the cursor has entered the element with optional set.
void readMapCell(RunContext& ctx, JReader& cell, const CellMemberIds& names, const WallSlotIndex& walls,
                 const BackdropSlotTable& backdrops) {
  conversionPlace().line = cell.reportLine();
  CellMembers members(cell, names);
  const int32_t backdropIndex = backdropIndexOf(members.text(kBackdrop), backdrops);

  const int32_t x = members.getInt(kX);
  const int32_t y = members.getInt(kY);
  if (x < 0 || x >= LevelCellGrid::kSize || y < 0 || y >= LevelCellGrid::kSize) {
    fatalError("Cell outside map boundaries");
  }
  LevelCellGrid& grid = *ctx.level.cellGrid;
  MapCell& c = grid.at(x, y);
  c.x = x;
  c.y = y;
  const bool eventIdRead = members.readInt(kEventId, c.eventId);
  if (!grid.listing.empty()) {
    uint8_t& mark = grid.listing[static_cast<size_t>(x * LevelCellGrid::kSize + y)];
    mark |= LevelCellGrid::kListed | (eventIdRead ? LevelCellGrid::kEventIdRead : 0);
  }
  char number[16];
  const auto printed = std::to_chars(number, number + sizeof number, backdropIndex);
  c.backdrop = std::string_view(number, static_cast<size_t>(printed.ptr - number));
  c.zone = members.getInt(kZone);
  c.jsonLine = cell.elementLine();
  c.wallNorth = walls.numberOf(members.text(kWallNorth));
  c.blockNorth = CellBlock::of(members.text(kBlockNorth));
  c.wallEast = walls.numberOf(members.text(kWallEast));
  c.blockEast = CellBlock::of(members.text(kBlockEast));
  c.wallSouth = walls.numberOf(members.text(kWallSouth));
  c.blockSouth = CellBlock::of(members.text(kBlockSouth));
  c.wallWest = walls.numberOf(members.text(kWallWest));
  c.blockWest = CellBlock::of(members.text(kBlockWest));
}

}  // namespace

void readMapCells(RunContext& ctx, const JReader& level, const WallSlotTable& walls,
                  const BackdropSlotTable& backdrops) {
  const CellMemberIds names(level);
  const WallSlotIndex wallIndex(walls);
  JReader(level).forEachElement("map_grid",
                                [&](JReader& cell) { readMapCell(ctx, cell, names, wallIndex, backdrops); });
}

void mergeListedCells(LevelCellGrid& runWide, const LevelCellGrid& level) {
  for (size_t i = 0; i < level.listing.size(); ++i) {
    const uint8_t mark = level.listing[i];
    if (!(mark & LevelCellGrid::kListed)) continue;
    const int32_t eventId = runWide.cells[i].eventId;
    runWide.cells[i] = level.cells[i];
    if (!(mark & LevelCellGrid::kEventIdRead)) runWide.cells[i].eventId = eventId;
  }
}

void applyOverlandBackdrops(RunContext& ctx) { applyOverlandBackdrops(*ctx.level.cellGrid, ctx.level.mapWidth, ctx.level.mapHeight); }

void applyOverlandBackdrops(LevelCellGrid& grid, int32_t mapWidth, int32_t mapHeight) {
  const int32_t width = clampToGrid(mapWidth);
  const int32_t height = clampToGrid(mapHeight);
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      // A neighbour's side that faces this cell decides; the cell's own sides do not.
      const bool bordersBlock = (y > 0 && grid.at(x, y - 1).blockSouth != "Open") ||
                                (x > 0 && grid.at(x - 1, y).blockEast != "Open") ||
                                (y < height - 1 && grid.at(x, y + 1).blockNorth != "Open") ||
                                (x < width - 1 && grid.at(x + 1, y).blockWest != "Open");
      if (bordersBlock) grid.at(x, y).backdrop = "1";
    }
  }
}

namespace {

// The grid's layout is fixed and none of its texts needs escaping (numbers and the blockage
// table's texts), so each cell is composed in one piece from constant parts: a cell is a few
// hundred bytes, and the grid most of a level file.
char* put(char* p, std::string_view text) {
  // The blockage of a cell never listed is empty, with no bytes at all behind it.
  return std::copy(text.begin(), text.end(), p);
}

// Most numbers of a cell are below 100.
char* putInt(char* p, int32_t v) {
  if (v >= 0 && v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  if (v >= 10 && v < 100) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
  }
  return std::to_chars(p, p + 11, v).ptr;
}

// A side's line; its separator and line start are the caller's.
char* putSide(char* p, std::string_view name, int32_t wall, std::string_view block, std::string_view backdrop) {
  p = put(p, name);
  p = putInt(p, wall);
  p = put(p, "\",\"block\":\"");
  p = wordscan::copyShort(p, block);
  p = put(p, "\",\"background\":\"");
  p = wordscan::copyShort(p, backdrop);
  return put(p, "\"}");
}

}  // namespace

void writeMapGrid(const RunContext& ctx, JWriter& writer) {
  const LevelCellGrid& grid = *ctx.level.cellGrid;
  const int32_t width = clampToGrid(ctx.level.mapWidth);
  const int32_t height = clampToGrid(ctx.level.mapHeight);
  writer.beginArray("map_grid");
  // A cell's members share lines: its start, then the zone with the event's presence, then
  // each side on its own line; the closing brace stands alone.
  const std::string memberLine = ",\n" + std::string(static_cast<size_t>(writer.depth() + 1) * 3, ' ');
  const std::string closingLine = "\n" + std::string(static_cast<size_t>(writer.depth()) * 3, ' ') + "}";
  // Everything but the blockage texts and the line starts: 283 bytes of constant parts, nine
  // numbers of at most 11 characters and the backdrop five times (at most 15 each).
  const size_t fixedRoom = 5 * memberLine.size() + closingLine.size() + 283 + 9 * 11 + 5 * 15;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const MapCell& c = grid.at(x, y);
      const std::string_view backdrop = c.backdrop;
      const std::string_view north = c.blockNorth, east = c.blockEast, south = c.blockSouth, west = c.blockWest;
      const size_t room = fixedRoom + north.size() + east.size() + south.size() + west.size();
      writer.beginElement();
      writer.writeComposed(room, [&](char* p) {
        p = put(p, "{\"comment ZORV json line number = \":\"");
        p = putInt(p, c.jsonLine);
        p = put(p, "\",\"xy\":[");
        p = putInt(p, c.x);
        *p++ = ',';
        p = putInt(p, c.y);
        *p++ = ']';
        if (!backdrop.empty()) {
          p = put(p, ",\"backdrop\":\"");
          p = wordscan::copyShort(p, backdrop);
          *p++ = '"';
        }
        p = wordscan::copyShort(p, memberLine);
        p = put(p, "\"zone\":\"");
        p = putInt(p, c.zone);
        if (c.eventId != 0) {
          p = put(p, "\",\"eventExists\":\"true\",\"comment EventID = \":\"");
          p = putInt(p, c.eventId);
          *p++ = '"';
        } else {
          p = put(p, "\",\"eventExists\":\"false\"");
        }
        p = wordscan::copyShort(p, memberLine);
        p = putSide(p, "\"N\":{\"wall\":\"", c.wallNorth, north, backdrop);
        p = wordscan::copyShort(p, memberLine);
        p = putSide(p, "\"E\":{\"wall\":\"", c.wallEast, east, backdrop);
        p = wordscan::copyShort(p, memberLine);
        p = putSide(p, "\"S\":{\"wall\":\"", c.wallSouth, south, backdrop);
        p = wordscan::copyShort(p, memberLine);
        p = putSide(p, "\"W\":{\"wall\":\"", c.wallWest, west, backdrop);
        return wordscan::copyShort(p, closingLine);
      });
    }
  }
  writer.endArray();
}

}  // namespace zorv
