// The Who Tries event.
#include <array>
#include <string>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/CheckActions.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// "check_operation" texts and the member of each flag, in the order they are compared and the
// flags are written.
constexpr PhraseTable<std::string_view, 16> WhoTriesChecks = {{
    {"always succeed", "alwaysSucceeds"},
    {"always fail", "alwaysFails"},
    {"compare strength", "checkStr"},
    {"compare intelligence", "checkInt"},
    {"compare wisdom", "checkWis"},
    {"compare dexterity", "checkDex"},
    {"compare constitution", "cedckCon"},
    {"compare charisma", "checkCha"},
    {"compare thief pick pocket", "checkPP"},
    {"compare thief open lock", "checkOL"},
    {"compare thief find remove trap", "checkFT"},
    {"compare thief move silently", "checkMS"},
    {"compare thief hide in shadow", "checkHS"},
    {"compare thief hear noise", "checkHN"},
    {"compare thief climb wall", "checkCW"},
    {"compare thief read language", "checkRL"},
}};

// The single check the source names becomes a row of flags, at most one of them set. compareToDie
// and dieSides are not touched by read, so converted events carry their defaults, 1 and 12.
struct WhoTriesRecord : EventRecord {
  // Sized from the table, because read and write use the same index for both; a row added to the
  // table gets its flag without further change.
  std::array<int32_t, WhoTriesChecks.size()> checks{};  // by row of WhoTriesChecks
  uint8_t strBonus = 0;
  int32_t compareToDie = 1;
  int32_t successAction = 0;  // index into SuccessActionNames
  int32_t failAction = 0;     // index into SuccessActionNames
  int32_t dieSides = 12;
  int32_t numberOfTries = 0;
  uint32_t successChain = 0;
  uint32_t failChain = 0;
  EventDestination successTransfer;
  EventDestination failTransfer;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace

void WhoTriesRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, WhoTriesEvent);
  // A destination the source never gives points nowhere on this level, not at level 1.
  successTransfer.level = ctx.level.currentLevelIndex;
  failTransfer.level = ctx.level.currentLevelIndex;

  const std::string operation = details.getString("check_operation");
  // Stops at the first matching row. "compare wisdom" is row 4, so checks[4] becomes 1 and write
  // emits "checkWis" as true and the other fifteen flags as false.
  bool known = false;
  for (size_t i = 0; i < WhoTriesChecks.size() && !known; ++i) {
    if (WhoTriesChecks[i].phrase == operation) {
      checks[i] = 1;
      known = true;
    }
  }
  // With no match all the flags stay 0, so the problem is reported instead of passing silently.
  if (!known) details.reportError("Cannot determine WHO TRIES operation");

  // Takes the check value for whichever row matched, not just for the strength check.
  details.readByte("check_value", strBonus);
  details.readInt("num_attempts_allowed", numberOfTries);
  details.readInt("success_event", successChain);
  successAction = actionFromText(details.getString("success_action"));
  // The teleport keys are looked up only for a teleporting success. Otherwise successTransfer
  // keeps the level set at the top, and failTransfer keeps it in either case, since no keys are
  // read for it.
  if (successAction == TeleportAction) {
    successTransfer.read(ctx, details, "teleport_dest_event_execute", "teleport_x", "teleport_y",
                         "teleport_dest_facing");
  }
  failAction = actionFromText(details.getString("fail_action"));
  details.readInt("fail_event", failChain);
  details.readString("text", text);
  details.readString("success_text", text2);
  // Success goes to text2 and failure to text3, as in the Who Pays event.
  details.readString("fail_text", text3);
  rereadPictureName(details, picture1);
}

void WhoTriesRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // Table order is output order, and the value column is written unchanged as the member name, so
  // an edit there renames or moves a member in the result.
  for (size_t i = 0; i < WhoTriesChecks.size(); ++i) writer.writeBool(WhoTriesChecks[i].value, checks[i] != 0);
  writer.writeByte("strBonus", strBonus);
  writer.writeBool("compareToDie", compareToDie != 0);
  writer.writeInt("dieSides", dieSides);
  writer.writeInt("numberOfTries", numberOfTries);
  writer.writeEnum("successAction", static_cast<uint32_t>(successAction), SuccessActionNames);
  writer.writeUnsigned("successChain", successChain);
  writer.writeEnum("failAction", static_cast<uint32_t>(failAction), SuccessActionNames);
  writer.writeUnsigned("failChain", failChain);
  // Both destinations are written whatever the actions are, which is why read gives them the
  // current level before anything else.
  successTransfer.write(writer, "successTransfer");
  failTransfer.write(writer, "failTransfer");
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Who Tries", convertRecord<WhoTriesRecord>}};

}  // namespace

EventTypeRows whoTriesRows() { return kRows; }

}  // namespace zorv
