/*
 * Converts two kinds of check events, one that asks for a payment and one that tests an ability or
 * a thief skill. Each has a record whose read fills its defaults from the source's details and
 * whose write puts out the target's "particular" object after the common header, so read has to
 * come first. Success and failure each carry an action, a chained event and a destination, and the
 * action texts go through one shared phrase table. The two functions at the end hand their record
 * type to convertRecord.
 */
#include <array>
#include <string>
#include <string_view>

#include "art/Pictures.hpp"
#include "run/RunContext.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// Action texts of both checks, success and failure alike, and the row of SuccessActionNames each
// gives; any other text is "No Action".
constexpr PhraseTable<int32_t, 3> ActionPhrases = {{
    {"teleport", 2},
    {"no action", 0},
    {"chain event", 1},
}};

int32_t actionFromText(std::string_view text) { return phraseValue(ActionPhrases, text, 0); }

// Must equal the "teleport" value in ActionPhrases, since parsed actions are compared with it.
constexpr int32_t TeleportAction = 2;

// Holds one payment check between read and write. At most one of gems, jewels and platinum is set
// by read; the others stay 0.
struct WhoPaysRecord : EventRecord {
  // Kept in the opposite sense to the output: 1 here is written as "possible" false.
  int32_t impossible = 0;
  int32_t successAction = 0;  // index into SuccessActionNames
  int32_t failAction = 0;     // index into SuccessActionNames
  int32_t gems = 0;
  int32_t jewels = 0;
  int32_t platinum = 0;
  uint32_t successChain = 0;
  uint32_t failChain = 0;
  EventDestination successDestination;
  EventDestination failDestination;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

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

// Holds one ability or skill check between read and write. compareToDie and dieSides are not
// touched by read, so their initial values, true and 12, are what gets written.
struct WhoTriesRecord : EventRecord {
  std::array<int32_t, WhoTriesChecks.size()> checks{};  // by row of WhoTriesChecks
  // Receives check_value whichever check was picked, not just for strength.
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

void WhoPaysRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, WhoPaysEvent);
  const std::string check = details.getString("success_check");
  int32_t amount = 0;
  details.readInt("success_amount", amount);
  // The amount was read before its currency is known and is now stored by the check text:
  // "sufficient gems" with 50 gives gems 50 and leaves jewels and platinum 0. A text outside the
  // four sets nothing, which comes out as possible with no cost.
  if (check == "impossible") {
    impossible = 1;
  } else if (check == "sufficient gems") {
    gems = amount;
  } else if (check == "sufficient jewelry") {
    jewels = amount;
  } else if (check == "sufficient platinum") {
    platinum = amount;
  }
  details.readInt("success_event", successChain);
  successAction = actionFromText(details.getString("success_action"));
  // Read whatever the action is; write leaves the destination out unless the action is a teleport.
  successDestination.read(ctx, details, "teleport_dest_event_execute", "teleport_x", "teleport_y",
                          "teleport_dest_facing");
  details.readInt("fail_event", failChain);
  failAction = actionFromText(details.getString("fail_action"));
  failDestination.read(ctx, details, "teleport_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing");
  details.readString("text", text);
  details.readString("fail_text", text3);
  details.readString("success_text", text2);
  rereadPictureName(details, picture1);
}

void WhoPaysRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("possible", impossible == 0);
  writer.writeInt("gems", gems);
  writer.writeInt("jewels", jewels);
  writer.writeInt("platinum", platinum);
  writer.writeUnsigned("successChain", successChain);
  writer.writeEnum("successAction", static_cast<uint32_t>(successAction), SuccessActionNames);
  // Chain number and action are written in all cases, the destination just for action 2, so a
  // "chain event" gives no "successTeleport" member.
  if (successAction == TeleportAction) successDestination.write(writer, "successTeleport");
  writer.writeUnsigned("failChain", failChain);
  writer.writeEnum("failAction", static_cast<uint32_t>(failAction), SuccessActionNames);
  if (failAction == TeleportAction) failDestination.write(writer, "failTeleport");
  writer.writeString("moneyType", "Platinum");
  writer.endObject();
}

void WhoTriesRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, WhoTriesEvent);
  // A destination the source never gives points nowhere on this level, not at level 1.
  successTransfer.level = ctx.level.currentLevelIndex;
  failTransfer.level = ctx.level.currentLevelIndex;

  const std::string operation = details.getString("check_operation");
  bool known = false;
  // Sets the flag in the row of the matching phrase and stops there: "compare wisdom" is row 4, so
  // checks[4] becomes 1 and write gives checkWis true and the other fifteen flags false.
  for (size_t i = 0; i < WhoTriesChecks.size() && !known; ++i) {
    if (WhoTriesChecks[i].phrase == operation) {
      checks[i] = 1;
      known = true;
    }
  }
  if (!known) details.reportError("Cannot determine WHO TRIES operation");

  details.readByte("check_value", strBonus);
  details.readInt("num_attempts_allowed", numberOfTries);
  details.readInt("success_event", successChain);
  successAction = actionFromText(details.getString("success_action"));
  // Without a teleport the destination keeps the current level set above, which matters because
  // write puts out both transfers whatever the actions are.
  if (successAction == TeleportAction) {
    successTransfer.read(ctx, details, "teleport_dest_event_execute", "teleport_x", "teleport_y",
                         "teleport_dest_facing");
  }
  failAction = actionFromText(details.getString("fail_action"));
  details.readInt("fail_event", failChain);
  details.readString("text", text);
  details.readString("success_text", text2);
  details.readString("fail_text", text3);
  rereadPictureName(details, picture1);
}

void WhoTriesRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  // checks has one slot per table row by its declared size, so a row added to WhoTriesChecks adds
  // its flag here as well.
  for (size_t i = 0; i < WhoTriesChecks.size(); ++i) writer.writeBool(WhoTriesChecks[i].value, checks[i] != 0);
  writer.writeByte("strBonus", strBonus);
  writer.writeBool("compareToDie", compareToDie != 0);
  writer.writeInt("dieSides", dieSides);
  writer.writeInt("numberOfTries", numberOfTries);
  writer.writeEnum("successAction", static_cast<uint32_t>(successAction), SuccessActionNames);
  writer.writeUnsigned("successChain", successChain);
  writer.writeEnum("failAction", static_cast<uint32_t>(failAction), SuccessActionNames);
  writer.writeUnsigned("failChain", failChain);
  successTransfer.write(writer, "successTransfer");
  failTransfer.write(writer, "failTransfer");
  writer.endObject();
}

void convertWhoPays(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<WhoPaysRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertWhoTries(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<WhoTriesRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
