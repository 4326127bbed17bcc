// The Encounter event.
#include <array>
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// Source result phrases and the row of EncounterResultNames each gives; "Chain to Event" has none.
constexpr PhraseTable<int32_t, 7> EncounterResultPhrases = {{
    {"no effect", 0},
    {"decrease range", 1},
    {"combat - no surprise", 2},
    {"combat - party surprised if slow party", 3},
    {"combat - monsters surprised if fast party", 4},
    {"talk chain", 5},
    {"escape if fast party else combat", 6},
}};

// Source "picture_distance" phrases and the row of DistanceNames each gives.
constexpr PhraseTable<int32_t, 3> EncounterDistancePhrases = {{
    {"close", 0},
    {"nearby", 1},
    {"far away", 2},
}};

// One answer offered to the player. The source spreads its members over numbered keys of
// "details", and the output gathers them in an object of their own.
struct EncounterButton {
  std::string label;
  int32_t present = 0;
  int32_t allowedUpClose = 0;
  int32_t onlyUpClose = 0;
  int32_t optionResult = 0;  // index into EncounterResultNames
  // read() has no key for this, so it is written as 0; the event's own chains are in
  // EncounterRecord.
  uint32_t chain = 0;

  void read(JReader& details, int n);
  void write(JWriter& writer) const;
};

struct EncounterRecord : EventRecord {
  int32_t distance = 0;  // index into DistanceNames
  int32_t monsterSpeed = 0;
  int32_t zeroRangeResult = 0;  // index into EncounterResultNames
  uint32_t combatChain = 0;
  uint32_t talkChain = 0;
  uint32_t escapeChain = 0;
  std::array<EncounterButton, 5> buttons;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// n is the number in the source keys and starts at 1: for n = 2 the action is read from
// "button_2_action".
void EncounterButton::read(JReader& details, int n) {
  std::string action;
  details.readString(NumberedName("button_", n, "_action"), action);
  // An action missing from the table gives row 0, the same as "no effect"; "Chain to Event" ends
  // there too.
  optionResult = phraseValue(EncounterResultPhrases, action, 0);
  details.loadBoolInt(NumberedName("button_", n, "_present"), present);
  details.loadBoolInt(NumberedName("button_", n, "_allow_close"), allowedUpClose);
  details.loadBoolInt(NumberedName("button_", n, "_allow_only_close"), onlyUpClose);
  details.readString(NumberedName("button_", n, "_label"), label);
}

// Writes the object alone. As an array element it needs the caller to call beginElement() first,
// as EncounterRecord::write() does.
void EncounterButton::write(JWriter& writer) const {
  writer.openObject();
  writer.writeString("label", label);
  writer.writeBool("present", present != 0);
  writer.writeBool("allowedUpClose", allowedUpClose != 0);
  writer.writeEnum("optionResult", static_cast<uint32_t>(optionResult), EncounterResultNames);
  writer.writeUnsigned("chain", chain);
  writer.writeBool("onlyUpClose", onlyUpClose != 0);
  writer.endObject();
}

void EncounterRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, EncounterEvent);
  // Unknown or missing text gives row 0, which is also the row of "close".
  distance = phraseValue(EncounterDistancePhrases, details.getString("picture_distance"), 0);
  details.readInt("monster_speed", monsterSpeed);
  // Uses the phrase table of the buttons, so a new phrase there applies to both.
  zeroRangeResult = phraseValue(EncounterResultPhrases, details.getString("action_if_range_zero"), 0);
  details.readInt("combat_event", combatChain);
  details.readInt("talk_event", talkChain);
  details.readInt("escape_event", escapeChain);
  rereadPictureName(details, picture1);
  details.readString("text", text);
  // Keys count from 1 and the array from 0: "button_5_label" goes to buttons[4]. The loop bound
  // has to match the size of the array.
  for (int n = 1; n <= 5; ++n) buttons[static_cast<size_t>(n - 1)].read(details, n);
}

void EncounterRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.writeInt("monsterSpeed", monsterSpeed);
  writer.writeEnum("zeroRangeResult", static_cast<uint32_t>(zeroRangeResult), EncounterResultNames);
  writer.writeUnsigned("combatChain", combatChain);
  writer.writeUnsigned("talkChain", talkChain);
  writer.writeUnsigned("escapeChain", escapeChain);
  // The array is written even when no button is present, and is then empty.
  writer.beginArray("encounterButtons");
  for (const EncounterButton& button : buttons) {
    // Absent buttons are dropped and the others move up: with buttons 1 and 3 present, button 3
    // becomes the second element. The source number is not kept in the output.
    if (button.present == 0) continue;
    writer.beginElement();
    button.write(writer);
  }
  writer.endArray();
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Encounter", convertRecord<EncounterRecord>}};

}  // namespace

EventTypeRows encounterRows() { return kRows; }

}  // namespace zorv
