/*
 * Converts chained events, random events, guided tours and rest settings. The first three are
 * records derived from EventRecord: their read fills the header from eventCursor and the remaining
 * fields from details, their write emits the header and a "particular" object, and convertRecord
 * runs the pair. The rest setting has its own read and write, without a header. The record types
 * are private to this file, so the convert functions at the end are the way in from outside.
 */
#include <array>
#include <string>
#include <string_view>

#include "run/RunContext.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialText.hpp"
#include "json/EnumTables.hpp"
#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"
#include "json/NumberedName.hpp"

namespace zorv {

namespace {

struct ChainRecord : EventRecord {
  uint32_t chain = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

struct PossibleChain {
  uint32_t chain = 0;
  uint8_t chance = 0;
};

struct RandomEventRecord : EventRecord {
  std::array<PossibleChain, 14> possibleChains;  // a slot with chain 0 or chance 0 is empty

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The text and the action of a step come from differently numbered keys, so either may be filled
// without the other.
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

// Not an event: a rest setting written as the element's only member.
struct RestSetting {
  int32_t allowResting = 0;
  int32_t restEvent = 0;
  int32_t chance = 0;
  int32_t everyMin = 0;
  int32_t prevMinChecked = 0;

  void read(JReader& details);
  void write(JWriter& writer) const;
};

// Source step actions and the row of StepNames each gives.
constexpr PhraseTable<int32_t, 5> StepActionPhrases = {{
    {"none", 0},
    {"Pause", 1},
    {"Forward", 2},
    {"Left", 3},
    {"Right", 4},
}};

// The member `name` of an object node; none when it is absent or the node is no object.
const JNode* memberOf(const JReader& cursor, const JNode& object, std::string_view name) {
  // Walks the member list by node id, with id 0 as its end, and returns the first match if a name
  // occurs twice. The cursor is only used to reach the document and the names, so its position
  // does not change.
  const JDocument& doc = cursor.doc();
  if (!object.members()) return nullptr;
  for (NodeId m = doc.lists[object.members()].first; m; m = doc.nodes[m].next) {
    if (cursor.nameOf(doc.nodes[m]) == name) return &doc.nodes[m];
  }
  return nullptr;
}

void ChainRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  // Comes first because the code below overrides the trigger, which belongs to the header part of
  // the record.
  readHeader(ctx, eventCursor, ChainEvent);
  details.optional = true;
  details.readInt("chained_event_id", chain);

  // A special condition in the event's "trigger_data" replaces whatever trigger it had.
  std::string data;
  // Read from the event itself, unlike the chain number, which comes from "details".
  eventCursor.readString("trigger_data", data);
  const SpecialText special = parseSpecialText(data);
  switch (special.kind) {
    case SpecialKind::Key:
      trigger.triggerType = 34;
      break;
    case SpecialKind::Item:
      trigger.triggerType = 32;
      break;
    case SpecialKind::Quest:
      trigger.triggerType = 11;
      break;
    case SpecialKind::None:
      // Returns early so that an event without a special condition keeps its trigger untouched;
      // setSpecialNumber is reached only after one of the three types above has been set.
      return;
  }
  trigger.setSpecialNumber(special);
}

void ChainRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeUnsigned("chain", chain);
  writer.endObject();
}

// Slot n takes the n-th "possibleChain" of "details", so a design may list several.
void RandomEventRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, RandomEvent);
  details.optional = true;
  for (size_t n = 0; n < possibleChains.size(); ++n) {
    // Counts from 0 and ends at the first index with no entry. Slots beyond that stay 0 and 0, and
    // entries after the fourteenth are not looked at.
    const JNode* entry = details.findNth("possibleChain", static_cast<int>(n));
    if (!entry) break;
    PossibleChain& slot = possibleChains[n];
    // An absent member, or an entry that is no object, leaves the slot's 0 in place, so the slot
    // counts as empty and write skips it.
    if (const JNode* chain = memberOf(details, *entry, "chain")) {
      // Keeps the low 32 bits, so -1 becomes 4294967295.
      slot.chain = static_cast<uint32_t>(static_cast<uint64_t>(JReader::leadingInt64(details.textOf(chain))));
    }
    if (const JNode* chance = memberOf(details, *entry, "chance")) {
      // Keeps the low 8 bits: 300 becomes 44, and 256 becomes 0, which makes the slot empty.
      slot.chance = static_cast<uint8_t>(static_cast<uint64_t>(JReader::leadingInt64(details.textOf(chance))));
    }
  }
}

void RandomEventRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  for (const PossibleChain& slot : possibleChains) {
    if (slot.chance == 0 || slot.chain == 0) continue;
    // Each filled slot is written as its own member with the same name, the repeated form that
    // read collects with findNth, not as an array.
    writer.oneLineObject("possibleChain", [&] {
      writer.writeUnsigned("chain", slot.chain);
      writer.writeByte("chance", slot.chance);
    });
  }
  writer.endObject();
}

void GuidedTourRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, GuidedTourEvent);
  details.readInt("start_facing", facing);
  details.loadBoolInt("start_loc_use", useStartLocation);
  details.loadBoolInt("dest_event_execute", executeEvent);
  details.readInt("start_loc_x", startX);
  details.readInt("start_loc_y", startY);
  for (int i = 1; i <= 24; ++i) {
    // Source steps count from 1, the array from 0.
    TourStep& step = steps[static_cast<size_t>(i - 1)];
    const std::string action = details.getString(NumberedName("step_", i, "_action", 2));
    // The 0 passed as the last argument is also the row of "none", the action that write treats as
    // no step.
    step.action = phraseValue(StepActionPhrases, action, 0);
    details.optional = true;
    // Text i is shown before the step it names, so it belongs to that step.
    int32_t before = 0;
    // The range test also guards the array index. If text_3 is to be shown before step 7, its text
    // goes to steps[6]; a number outside 1 to 24 drops the text. Filling a later step in advance
    // is fine, since reading an action leaves the step's text alone. When two texts name the same
    // step, the higher-numbered one is read last into the same string.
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
    // A step needs a text or an action to be written. Skipped steps leave gaps in stepNum, which
    // is the array index: if only source steps 1 and 3 are filled, the output has stepNum 0 and 2.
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

// Never optional: without a "restEvent" object the five keys are still looked up (and reported)
// where the cursor stands, in "details".
void RestSetting::read(JReader& details) {
  // Remembers whether the cursor really moved, so that leave is called only to match a successful
  // enter; an unmatched leave would take the caller's cursor out of "details".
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
  // The only one of the five written unsigned: a stored -1 comes out as 4294967295.
  writer.writeUnsigned("restEvent", static_cast<uint32_t>(restEvent));
  writer.writeInt("chance", chance);
  writer.writeInt("everyMin", everyMin);
  writer.writeInt("prevMinChecked", prevMinChecked);
  writer.endObject();
}

}  // namespace

void convertChain(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<ChainRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertRandom(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<RandomEventRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertGuidedTour(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<GuidedTourRecord>(ctx, eventCursor, detailsCursor, writer);
}

// Uses neither the context nor the event cursor, so no header is read or written, and a fresh
// RestSetting supplies zeros for whatever is not found.
void convertRest(RunContext& /*ctx*/, JReader& /*eventCursor*/, JReader& detailsCursor, JWriter& writer) {
  RestSetting rest;
  rest.read(detailsCursor);
  rest.write(writer);
}

}  // namespace zorv
