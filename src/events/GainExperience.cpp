// The Gain Experience event.
#include <string>

#include "art/Pictures.hpp"
#include "events/Affects.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// Adds to the common header what the event gives and to whom. No source key sets the chance, so it
// is written as 100.
struct GainExperienceRecord : EventRecord {
  std::string sound;
  int32_t experience = 0;
  int32_t chance = 100;
  int32_t who = 0;  // index into AffectsNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The header comes first because the details then refine it: their picture and text go into the
// same fields the header has filled, and writeHeader puts out the result.
void GainExperienceRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, GainExperienceEvent);
  details.readInt("experience_given", experience);
  // Set after "experience_given", so that key is still read under the cursor's earlier setting and
  // only the ones below count as optional.
  details.optional = true;
  details.readString("sound", sound);
  findPhrase(AffectsPhrases, details.getString("experience_given_to"), who);
  rereadPictureName(details, picture1);
  details.readString("text", text);
}

void GainExperienceRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeInt("experience", experience);
  writer.writeStringIfSet("sound", sound);
  writer.writeInt("chance", chance);
  writer.writeEnum("who", static_cast<uint32_t>(who), AffectsNames);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Gain Experience", convertRecord<GainExperienceRecord>}};

}  // namespace

// The returned rows are only two pointers into kRows, which must therefore keep static storage.
EventTypeRows gainExperienceRows() { return kRows; }

}  // namespace zorv
