// The Sounds event.
#include <string>
#include <vector>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

// The highest slot number tried, inclusive; slots are numbered from 1.
constexpr int kSoundSlots = 10;

struct SoundsRecord : EventRecord {
  // Dense, in slot order: sounds in slots 1, 4 and 7 become elements 0, 1 and 2, and the slot
  // numbers are lost.
  std::vector<std::string> sounds;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

void SoundsRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, SoundsEvent);
  // A present slot counts even when empty; missing slots leave no gap in the list.
  for (int n = 1; n <= kSoundSlots; ++n) {
    // A fresh string for each slot, so no text can carry over from the slot before.
    std::string sound;
    if (details.readString(NumberedName("sound_", n, "", 2), sound)) sounds.push_back(sound);
  }
}

void SoundsRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.beginArray("sounds");
  // The elements are bare strings without a key. With no sounds the array is still written, empty.
  for (const std::string& sound : sounds) {
    writer.beginElement();
    writer.writeQuoted(sound);
  }
  writer.endArray();
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Sounds", convertRecord<SoundsRecord>}};

}  // namespace

EventTypeRows soundsRows() { return kRows; }

}  // namespace zorv
