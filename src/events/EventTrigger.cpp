/*
 * Converts the conditions under which an event fires, and the place an event sends the party to.
 * Both types turn source phrases into row numbers of name tables when read, and turn those numbers
 * back into names when written. In a trigger, the trigger type is settled first because it decides
 * how "trigger_data" is understood. Fields left at their defaults are mostly omitted from the
 * output, so the defaults in the header and the tests in the write methods must agree.
 */
#include "events/EventTrigger.hpp"

#include <array>

#include "events/SpecialText.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// Source "trigger" phrases and the row of EventTriggerNames each gives.
constexpr PhraseTable<int32_t, 18> TriggerPhrases = {{
    {"always", 0},
    {"day time", 3},
    {"night time", 4},
    {"random percentage", 5},
    {"party is searching", 6},
    {"party is not searching", 7},
    {"facing direction", 8},
    {"special quest complete", 9},
    {"special quest failed", 10},
    {"special quest in progress", 11},
    {"party is detecting traps", 12},
    {"party is not detecting traps", 13},
    {"party can see invisible", 14},
    {"party cannot see invisible", 15},
    {"party has class", 16},
    {"party has race", 18},
    {"party has special item", 32},
    {"party does not have special item", 33},
}};

// Source "chained_event_follow" phrases and the chain condition each gives.
constexpr PhraseTable<int32_t, 3> ChainFollowPhrases = {{
    {"always", 0},
    {"if happens", 1},
    {"if does not happen", 2},
}};

// Source "trigger_data" phrases of a facing trigger and the row of DirectionSetNames each gives.
constexpr PhraseTable<int32_t, 15> FacingPhrases = {{
    {"North, East, South, West", 0},
    {"North", 1},
    {"South", 2},
    {"East", 3},
    {"West", 4},
    {"North, South", 5},
    {"North, East", 6},
    {"North, West", 7},
    {"East, South", 8},
    {"South, West", 9},
    {"East, West", 10},
    {"North, East, South", 11},
    {"North, South, West", 12},
    {"North, East, West", 13},
    {"East, South, West", 14},
}};

}  // namespace

// The kind found in the text picks the field, not the trigger type. Without a number the field
// keeps its -1, which write takes as unset.
void EventTrigger::setSpecialNumber(const SpecialText& special) {
  if (!special.number) return;
  switch (special.kind) {
    case SpecialKind::Key:
      specialKey = *special.number;
      break;
    case SpecialKind::Item:
      specialItem = *special.number;
      break;
    case SpecialKind::Quest:
      quest = *special.number;
      break;
    case SpecialKind::None:
      break;
  }
}

void EventTrigger::read(JReader& eventCursor) {
  eventCursor.loadBoolInt("do_only_once", onceOnly);

  std::string follow;
  eventCursor.readString("chained_event_follow", follow);
  // The result is not checked, so a phrase outside the table raises no error here, unlike the
  // trigger phrase below.
  findPhrase(ChainFollowPhrases, follow, chainCondition);

  std::string phrase;
  eventCursor.readString("trigger", phrase);
  if (!findPhrase(TriggerPhrases, phrase, triggerType)) {
    eventCursor.reportError("Unknown event trigger type");
  }

  // "trigger_data" has no fixed meaning: it is a percentage, a set of directions, a quest, a
  // class, a race or a special item, depending on the type. The other types ignore it.
  switch (triggerType) {
    case 5:
      eventCursor.readInt("trigger_data", chance);
      break;
    case 8: {
      std::string data;
      eventCursor.readString("trigger_data", data);
      if (!findPhrase(FacingPhrases, data, facing)) {
        eventCursor.reportError("Unrecognized trigger facing direction");
      }
      break;
    }
    // The three quest states share one field; which state is meant stays in triggerType.
    case 9:
    case 10:
    case 11: {
      std::string data;
      eventCursor.readString("trigger_data", data);
      // A prefix without a number cannot name a quest either.
      if (auto number = parseSpecialText(data).questNumber()) {
        quest = *number;
      } else {
        eventCursor.reportError("Cannot determine special quest number");
      }
      break;
    }
    case 16:
      eventCursor.readString("trigger_data", className);
      break;
    case 18:
      eventCursor.readString("trigger_data", race);
      break;
    // The text may name a key as well as an item, so either specialKey or specialItem can be
    // filled, and the output shows which.
    case 32:
    case 33: {
      std::string data;
      eventCursor.readString("trigger_data", data);
      setSpecialNumber(parseSpecialText(data));
      break;
    }
    default:
      break;
  }

  eventCursor.readInt("spellClass", spellClass);
  eventCursor.readInt("spellLevel", spellLevel);

  // This flag must be read before "vrixData", because it decides whether that key is decoded as
  // hex or taken as plain text.
  eventCursor.loadBoolInt("vrixBinary", vrixBinary);
  if (vrixBinary) {
    eventCursor.readHexBlob("vrixData", vrixData);
  } else {
    eventCursor.readString("vrixData", vrixData);
  }
}

// Writes "control", leaving out most fields that still hold their default. The quest, item and key
// numbers are tested against 0 because 0 is a valid number and -1 means none. The facing has no
// such test: without a facing trigger it goes out as row 0.
void EventTrigger::write(JWriter& writer) const {
  writer.beginObject("control");
  if (onceOnly != 0) writer.writeInt("onceOnly", onceOnly);
  if (chainCondition != 0) writer.writeEnum("chainTrigger", static_cast<uint32_t>(chainCondition), ChainTriggerNames);
  if (triggerType != 0) writer.writeEnum("eventTrigger", static_cast<uint32_t>(triggerType), EventTriggerNames);
  if (triggerType == 18 && !race.empty()) writer.writeString("race", race);
  writer.writeStringIfSet("class", className);
  if (spellClass != 0) writer.writeUnsigned("spellClass", spellClass);
  if (spellLevel != 0) writer.writeUnsigned("spellLevel", spellLevel);
  writer.writeStringIfSet("vrixData", vrixData);
  if (quest >= 0) writer.writeInt("quest", quest);
  // 100 is the default, so a random trigger of 100 percent leaves no "chance" in the output, while
  // 0 is written.
  if (chance != 100) writer.writeInt("chance", chance);
  writer.writeEnum("facing", static_cast<uint32_t>(facing), DirectionSetNames);
  if (specialItem >= 0) writer.writeInt("specialItem", specialItem);
  if (specialKey >= 0) writer.writeInt("specialKey", specialKey);
  writer.endObject();
}

// Reads a destination whose key names differ between events, so the caller passes them; the entry
// point and level keys are fixed.
void EventDestination::read(const RunContext& ctx, JReader& cursor, std::string_view executeKey,
                            std::string_view xKey, std::string_view yKey, std::string_view facingKey) {
  cursor.loadBoolInt(executeKey, executeAtDestination);

  // Set after the execute key is read and not reset here, so it is still set on the cursor when
  // the caller goes on reading.
  cursor.optional = true;
  entryPoint = -1;
  // The second key is tried only when the first cannot be read; with neither, the entry point is
  // not written.
  if (!cursor.readInt("dest_entry", entryPoint)) cursor.readInt("dest_entry_point", entryPoint);

  int32_t destLevel = 0;
  // The source counts levels from 1 and the field from 0: "dest_level" 3 is stored as 2, and write
  // adds the 1 again.
  cursor.readInt("dest_level", destLevel);
  // 0 or no "dest_level" is the level being converted.
  level = destLevel > 0 ? destLevel - 1 : ctx.level.currentLevelIndex;

  x = 0;
  y = 0;
  cursor.readInt(xKey, x);
  cursor.readInt(yKey, y);

  // 4 stands for a facing that is none of the four words, which are compared exactly. These
  // numbers differ from the trigger's facing: east is 1 here but 3 there.
  facing = 4;
  std::string text;
  cursor.readString(facingKey, text);
  if (text == "north") {
    facing = 0;
  } else if (text == "east") {
    facing = 1;
  } else if (text == "south") {
    facing = 2;
  } else if (text == "west") {
    facing = 3;
  }
}

void EventDestination::write(JWriter& writer, std::string_view name) const {
  writer.beginObject(name);
  writer.writeBool("executeEventAtDestination", executeAtDestination != 0);
  if (entryPoint >= 0) writer.writeInt("entryPoint", entryPoint);
  // Widened before the 1 is added, so the largest level number cannot overflow.
  writer.writeInt64("level", int64_t{level} + 1);
  const int32_t xy[2] = {x, y};
  writer.writeIntArray("xy", xy, 2);
  writer.writeEnum("facing", static_cast<uint32_t>(facing), FacingNames);
  writer.endObject();
}

}  // namespace zorv
