/*
 * Turns a Training Hall event into the target's form. read takes the header from eventCursor and
 * the rest from details, collecting one entry in baseclasses for each class flag that is set;
 * write then emits the header and a "particular" object from those fields. kRows ties the record
 * to its type name for the converter table.
 */
#include "events/TrainingHall.hpp"

#include <array>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct TrainingKey {
  std::string_view key;
  std::string_view id;
};

constexpr std::array<TrainingKey, 6> TrainingHallClasses = {{
    {"train_cleric", "cleric"},
    {"train_fighter", "fighter"},
    {"train_mage", "mage"},
    {"train_paladin", "paladin"},
    {"train_ranger", "ranger"},
    {"train_thief", "thief"},
}};

}  // namespace

void TrainingHallRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TrainingHallEvent);
  details.loadBoolInt("force_backup_one_step", forceExit);
  details.readInt("cost", cost);
  details.readString("text", text);
  // Has to follow readHeader, because it replaces the picture the header gave.
  rereadPictureName(details, picture1);
  for (const TrainingKey& row : TrainingHallClasses) {
    int32_t trains = 0;
    // A class is listed only if the load succeeds and the flag is nonzero, so the list keeps the
    // table's order and may be empty.
    if (details.loadBoolInt(row.key, trains) && trains != 0) {
      TrainingEntry entry;
      entry.id = std::string(row.id);
      entry.minLevel = 0;
      // The source keys read here carry no level range, so each listed class gets 0 to 999 in
      // place of the struct's default 0 to 0.
      entry.maxLevel = 999;
      baseclasses.push_back(entry);
    }
  }
}

void TrainingHallRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("forceExit", forceExit != 0);
  writer.writeInt("cost", cost);
  writer.beginArray("baseclasses");
  for (const TrainingEntry& entry : baseclasses) {
    writer.oneLineElement([&] {
      writer.writeString("id", entry.id);
      writer.writeInt("minLevel", entry.minLevel);
      writer.writeInt("maxLevel", entry.maxLevel);
      writer.writeString("whatever", entry.whatever);
    });
  }
  writer.endArray();
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Training Hall", convertRecord<TrainingHallRecord>}};

}  // namespace

EventTypeRows trainingHallRows() { return kRows; }

}  // namespace zorv
