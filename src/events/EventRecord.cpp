/*
 * Fills and writes the part that event converters share, and finds the map cell of an event id.
 * Reading takes the position from the level's cell grid, not from the event's own keys, and hands
 * the firing conditions to the trigger. The lookup has two paths that give the same answer: an
 * index built by indexEventPositions, and a scan of the cells while that index is not valid. Both
 * rely on the grid and the map size in the run context, so the cells must not change while the
 * index is in use.
 */
#include "events/EventRecord.hpp"

#include <algorithm>

#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "run/CellGrid.hpp"
#include "run/LevelPictures.hpp"
#include "run/RunContext.hpp"

namespace zorv {

void EventRecord::readHeader(const RunContext& ctx, JReader& eventCursor, int32_t type) {
  lineNumber = eventCursor.elementLine();
  eventType = type;
  eventCursor.readInt("id", eventId);
  // An id that no cell holds leaves the event at -1, -1.
  EventPosition at = findEventPosition(ctx, eventId);
  x = at.x;
  y = at.y;
  trigger.read(eventCursor);
  readPictureName(eventCursor, "picture", picture1);
  readPictureRef(eventCursor, "picture2", picture2);
  eventCursor.readString("text", text);
  eventCursor.readString("text2", text2);
  eventCursor.readString("text3", text3);

  int32_t chained = 0;
  eventCursor.readInt("chained_event_id", chained);
  chainEventHappen = chained;
  chainEventNotHappen = chained;
  // One source id feeds both fields and the condition clears one of them, so trigger.read must
  // come first. Id 7 with condition 2 gives 0 and 7; with condition 0 or 1 it gives 7 and 0.
  if (trigger.chainCondition == 2) {
    chainEventHappen = 0;
  } else {
    chainEventNotHappen = 0;
  }

  eventCursor.readInt64("timer", timer);
}

void EventRecord::writeHeader(const RunContext& ctx, JWriter& writer) const {
  writer.beginObject("general");
  // The line number shares the line of the opening brace.
  writer.oneLine([&] { writer.writeInt("json Line Number", lineNumber); });
  writer.writeEnum("eventType", static_cast<uint32_t>(eventType), EventTypeNames);
  writer.writeUnsigned("eventID", static_cast<uint32_t>(eventId));
  const int32_t xy[2] = {x, y};
  writer.writeIntArray("xy", xy, 2);
  trigger.write(writer);
  if (ctx.levelPicture) {
    // As size_t a negative number becomes huge and fails the range checks below. A type out of
    // range gets an empty name, a trigger out of range the first trigger name.
    const auto type = static_cast<size_t>(eventType);
    const auto triggered = static_cast<size_t>(trigger.triggerType);
    ctx.levelPicture->events.push_back(
        {eventId, x, y, lineNumber, type < EventTypeNames.size() ? EventTypeNames[type] : std::string_view(),
         triggered > 0 && triggered < EventTriggerNames.size() ? EventTriggerNames[triggered] : EventTriggerNames[0]});
  }
  writePictureRef(ctx, writer, "picture1", picture1);
  writePictureRef(ctx, writer, "picture2", picture2);
  writer.writeStringIfSet("text", text);
  writer.writeStringIfSet("text2", text2);
  writer.writeStringIfSet("text3", text3);
  if (chainEventHappen != 0) writer.writeUnsigned("chainEventHappen", static_cast<uint32_t>(chainEventHappen));
  if (chainEventNotHappen != 0) {
    writer.writeUnsigned("chainEventNotHappen", static_cast<uint32_t>(chainEventNotHappen));
  }
  if (timer != 0) writer.writeInt64("timer", timer);
  writer.endObject();
}

// Column-major search; the last column holding the id wins, and within it the first row.
EventPosition findEventPosition(const RunContext& ctx, int32_t eventId) {
  const LevelCellGrid& grid = *ctx.level.cellGrid;
  if (grid.eventIndexValid) {
    if (eventId >= 0 && eventId < LevelCellGrid::kIndexedIds) {
      // Entries are stored one higher than the cell number x * kSize + y, so 0 means no cell and
      // becomes -1 here.
      const int32_t cell = grid.eventCells[static_cast<size_t>(eventId)] - 1;
      return cell < 0 ? EventPosition{} : EventPosition{cell / LevelCellGrid::kSize, cell % LevelCellGrid::kSize};
    }
    auto it = grid.eventIndex.find(eventId);
    return it == grid.eventIndex.end() ? EventPosition{} : EventPosition{it->second.first, it->second.second};
  }
  EventPosition found;
  const int32_t width = std::clamp(ctx.level.mapWidth, 0, LevelCellGrid::kSize);
  const int32_t height = std::clamp(ctx.level.mapHeight, 0, LevelCellGrid::kSize);
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      if (ctx.level.cellGrid->at(x, y).eventId == eventId) {
        found = EventPosition{x, y};
        // Leaves only this column, so a match in a later column still replaces the one found.
        break;
      }
    }
  }
  return found;
}

// Same rule as the scan: per id the first row of the last column that holds it.
void indexEventPositions(RunContext& ctx) {
  LevelCellGrid& grid = *ctx.level.cellGrid;
  grid.eventCells.assign(LevelCellGrid::kIndexedIds, 0);
  grid.eventIndex.clear();
  const int32_t width = std::clamp(ctx.level.mapWidth, 0, LevelCellGrid::kSize);
  const int32_t height = std::clamp(ctx.level.mapHeight, 0, LevelCellGrid::kSize);
  for (int32_t x = 0; x < width; ++x) {
    const int32_t column = x * LevelCellGrid::kSize;
    for (int32_t y = 0; y < height; ++y) {
      const int32_t id = grid.at(x, y).eventId;
      if (id >= 0 && id < LevelCellGrid::kIndexedIds) {
        // The columns come in order: a cell of an earlier one has a smaller index.
        uint16_t& cell = grid.eventCells[static_cast<size_t>(id)];
        // The last cell of the previous column is stored as exactly `column`, so anything up to
        // that is empty or older and gives way. Entries of this column start at column + 1 and
        // stay, which keeps the first row.
        if (cell <= column) cell = static_cast<uint16_t>(column + y + 1);
        continue;
      }
      auto [it, added] = grid.eventIndex.try_emplace(id, x, y);
      if (!added && it->second.first != x) it->second = {x, y};
    }
  }
  // Set last: from here on an id missing from the index counts as not on the map, without a scan.
  grid.eventIndexValid = true;
}

}  // namespace zorv
