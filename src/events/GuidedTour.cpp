// The Guided Tour event.
#include <array>
#include <string>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// A slot left at these defaults, with no text and action 0, is what write() takes for an unused
// step, so a new field with content of its own has to join that test.
struct TourStep {
  std::string text;
  int32_t action = 0;  // index into StepNames
};

struct GuidedTourRecord : EventRecord {
  int32_t startX = 0;  // the header's x and y are the event's own cell
  int32_t startY = 0;
  int32_t facing = 0;
  int32_t executeEvent = 0;
  int32_t useStartLocation = 0;
  std::array<TourStep, 24> steps;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Source step actions and the row of StepNames each gives.
constexpr PhraseTable<int32_t, 5> StepActionPhrases = {{
    {"none", 0},
    {"Pause", 1},
    {"Forward", 2},
    {"Left", 3},
    {"Right", 4},
}};

// Keys count from 1 and slots from 0, so the action of step 5 goes to steps[4].
void GuidedTourRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, GuidedTourEvent);
  details.readInt("start_facing", facing);
  details.loadBoolInt("start_loc_use", useStartLocation);
  details.loadBoolInt("dest_event_execute", executeEvent);
  details.readInt("start_loc_x", startX);
  details.readInt("start_loc_y", startY);
  for (int i = 1; i <= 24; ++i) {
    TourStep& step = steps[static_cast<size_t>(i - 1)];
    const std::string action = details.getString(NumberedName("step_", i, "_action", 2));
    // An action without a row in the table falls back to 0, the same value as "none".
    step.action = phraseValue(StepActionPhrases, action, 0);
    // Set only after the first action lookup, so the header, the start values and the action of
    // step 1 are read before this line has any effect.
    details.optional = true;
    // Text i is shown before the step it names, so it belongs to that step.
    int32_t before = 0;
    // The slot comes from the value read, not from i: when text 3 is displayed before step 5, it
    // goes to steps[4].text. The range test keeps the index inside the array, and before starts at
    // 0 on each pass, so a text without a step number is dropped.
    if (details.readInt(NumberedName("text_", i, "_displayed_before_step"), before) && before >= 1 && before <= 24) {
      details.readString(NumberedName("text_", i), steps[static_cast<size_t>(before - 1)].text);
    }
  }
}

void GuidedTourRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  const int32_t xy[2] = {startX, startY};
  writer.writeIntArray("xy", xy, 2);
  writer.writeInt("facing", facing);
  writer.writeBool("useStartLocation", useStartLocation != 0);
  writer.writeBool("executeEvent", executeEvent != 0);
  writer.beginArray("steps");
  for (size_t k = 0; k < steps.size(); ++k) {
    const TourStep& step = steps[k];
    // Skipped slots leave gaps in the output, which is why stepNum is written: with only slots 0
    // and 4 in use, the elements carry 0 and 4.
    if (step.text.empty() && step.action == 0) continue;
    writer.oneLineElement([&] {
      writer.writeInt("stepNum", static_cast<int32_t>(k));
      writer.writeString("text", step.text);
      writer.writeEnum("step", static_cast<uint32_t>(step.action), StepNames);
    });
  }
  writer.endArray();
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Guided Tour", convertRecord<GuidedTourRecord>}};

}  // namespace

EventTypeRows guidedTourRows() { return kRows; }

}  // namespace zorv
