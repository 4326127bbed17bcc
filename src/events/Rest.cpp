// The Rest "event": not an event but a rest setting, written as the element's only member.
#include <cstdint>

#include "events/EventConverter.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct RestSetting {
  int32_t allowResting = 0;
  int32_t restEvent = 0;
  int32_t chance = 0;
  int32_t everyMin = 0;
  int32_t prevMinChecked = 0;

  void read(JReader& details);
  void write(JWriter& writer) const;
};

// Never optional: without a "restEvent" object the five keys are still looked up (and reported)
// where the cursor stands, in "details".
void RestSetting::read(JReader& details) {
  const bool entered = details.enterObject("restEvent");
  details.readInt("allowResting", allowResting);
  details.readInt("restEvent", restEvent);
  details.readInt("chance", chance);
  details.readInt("everyMin", everyMin);
  details.readInt("prevMinChecked", prevMinChecked);
  if (entered) details.leave();
}

void RestSetting::write(JWriter& writer) const {
  writer.beginObject("restEvent");
  writer.writeInt("allowResting", allowResting);
  writer.writeUnsigned("restEvent", static_cast<uint32_t>(restEvent));
  writer.writeInt("chance", chance);
  writer.writeInt("everyMin", everyMin);
  writer.writeInt("prevMinChecked", prevMinChecked);
  writer.endObject();
}

void convertRest(RunContext& /*ctx*/, JReader& /*eventCursor*/, JReader& detailsCursor, JWriter& writer) {
  RestSetting rest;
  rest.read(detailsCursor);
  rest.write(writer);
}

constexpr EventTypeRow kRows[] = {{"Rest", convertRest}};

}  // namespace

EventTypeRows restRows() { return kRows; }

}  // namespace zorv
