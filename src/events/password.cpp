/*
 * Converts password and quest stage events from the source JSON to the output JSON. For each kind
 * a record derived from EventRecord is filled by its read, with the header taken from the event
 * cursor and the rest from the details cursor. Its write then emits the header and a "particular"
 * object. Source phrases are held in between as table indexes, so the phrase tables above the
 * records must agree with the name tables used for writing. Texts and pictures go into fields of
 * the base record, and neither write adds them to "particular".
 */
#include <array>
#include <string>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
#include "events/SpecialText.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// The success side of a password names its actions in its own spelling; the failure side uses
// the names of SuccessActionNames.
constexpr PhraseTable<int32_t, 4> PasswordSuccessPhrases = {{
    {"No Action", 0},
    {"chain Event", 1},
    {"teleport", 2},
    {"backup one step", 3},
}};

// "quest_accepted_on" phrases and the row of AcceptTypeNames each gives.
constexpr PhraseTable<int32_t, 6> AcceptPhrases = {{
    {"impossible", 0},
    {"yes", 1},
    {"no", 2},
    {"yes or no", 3},
    {"impossible no question", 4},
    {"automatic no question", 5},
}};

// Both actions are indexes into the same name table, although read finds them through two
// different spellings.
struct EnterPasswordRecord : EventRecord {
  std::string password;
  int32_t successAction = 0;  // index into SuccessActionNames
  int32_t failAction = 0;     // index into SuccessActionNames
  int32_t numberOfTries = 0;
  // Chains are unsigned here and written with writeUnsigned. A value of 0 is written too, not left
  // out.
  uint32_t successChain = 0;
  uint32_t failChain = 0;
  EventDestination successDestination;
  EventDestination failDestination;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The accept and reject flags are ints used as booleans: read loads them with loadBoolInt and
// write tests them against 0.
struct QuestStageRecord : EventRecord {
  int32_t acceptType = 0;  // index into AcceptTypeNames
  int32_t completeOnAccept = 0;
  int32_t failOnReject = 0;
  int32_t questNum = 0;
  uint16_t questStage = 0;
  uint32_t acceptChain = 0;
  uint32_t rejectChain = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

}  // namespace

void EnterPasswordRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, EnterPasswordEvent);
  details.readString("password", password);
  details.readInt("num_attempts_allowed", numberOfTries);
  details.readInt("success_event", successChain);
  details.readInt("fail_event", failChain);
  // The phrase gives the row directly: "teleport" is stored as 2, and write emits row 2 of
  // SuccessActionNames. Reordering either table alone would change the action written.
  findPhrase(PasswordSuccessPhrases, details.getString("success_action"), successAction);
  details.loadEnum("fail_action", failAction, SuccessActionNames);
  // The base record's three text slots hold the prompt, the success message and the failure
  // message, in that order.
  details.readString("text", text);
  details.readString("success_text", text2);
  details.readString("fail_text", text3);
  rereadPictureName(details, picture1);
  // Both destinations are read whatever the actions are. The success keys carry a "teleport_"
  // prefix and the failure keys have none, so the two calls must not swap their names.
  successDestination.read(ctx, details, "teleport_dest_event_execute", "teleport_x", "teleport_y",
                          "teleport_dest_facing");
  failDestination.read(ctx, details, "dest_event_execute", "dest_x", "dest_y", "dest_facing");
}

void EnterPasswordRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeString("password", password);
  writer.writeInt("numberOfTries", numberOfTries);
  writer.writeUnsigned("successChain", successChain);
  writer.writeUnsigned("failChain", failChain);
  writer.writeEnum("successAction", static_cast<uint32_t>(successAction), SuccessActionNames);
  writer.writeEnum("failAction", static_cast<uint32_t>(failAction), SuccessActionNames);
  // No source key is read for this, so the value is constant. It goes out through writeString, not
  // writeBool.
  writer.writeString("matchCase", "false");
  successDestination.write(writer, "successDestination");
  failDestination.write(writer, "failDestination");
  writer.endObject();
}

void QuestStageRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestStageEvent);
  // "yes or no" is stored as 3 and comes out as row 3 of AcceptTypeNames.
  findPhrase(AcceptPhrases, details.getString("quest_accepted_on"), acceptType);
  details.loadBoolInt("quest_fails_on_reject", failOnReject);
  details.loadBoolInt("quest_completes_on_accept", completeOnAccept);
  // The quest is named within a special item text. When that text yields no quest number, questNum
  // keeps its default of 0 and is still written.
  if (auto quest = parseSpecialText(details.getString("special_item_key_quest")).questNumber()) questNum = *quest;
  details.readInt("accept_event", acceptChain);
  details.readInt("reject_event", rejectChain);
  // The stage is the record's one 16-bit field, hence readShort here and writeWord in write.
  details.readShort("stage", questStage);
  details.readString("text", text);
  rereadPictureName(details, picture1);
}

void QuestStageRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("acceptType", static_cast<uint32_t>(acceptType), AcceptTypeNames);
  writer.writeBool("failOnReject", failOnReject != 0);
  writer.writeBool("completeOnAccept", completeOnAccept != 0);
  writer.writeInt("questNum", questNum);
  writer.writeWord("questStage", questStage);
  writer.writeUnsigned("acceptChain", acceptChain);
  writer.writeUnsigned("rejectChain", rejectChain);
  writer.endObject();
}

void convertEnterPassword(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<EnterPasswordRecord>(ctx, eventCursor, detailsCursor, writer);
}

void convertQuestStage(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  convertRecord<QuestStageRecord>(ctx, eventCursor, detailsCursor, writer);
}

}  // namespace zorv
