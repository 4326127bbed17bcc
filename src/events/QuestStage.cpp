// The Quest Stage event.
#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/SpecialText.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/Phrases.hpp"

namespace zorv {

namespace {

// "quest_accepted_on" phrases and the row of AcceptTypeNames each gives.
constexpr PhraseTable<int32_t, 6> AcceptPhrases = {{
    {"impossible", 0},
    {"yes", 1},
    {"no", 2},
    {"yes or no", 3},
    {"impossible no question", 4},
    {"automatic no question", 5},
}};

// Values from the "details" of a quest stage, beyond the common header. Text and picture go to the
// inherited members instead.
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

void QuestStageRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestStageEvent);
  // A phrase without a row leaves acceptType at its default 0, which is also the row of
  // "impossible". "yes or no" gives 3 and is written as row 3 of AcceptTypeNames, so the phrase
  // table and that name list must stay in step.
  findPhrase(AcceptPhrases, details.getString("quest_accepted_on"), acceptType);
  details.loadBoolInt("quest_fails_on_reject", failOnReject);
  details.loadBoolInt("quest_completes_on_accept", completeOnAccept);
  // The source names the quest inside a special text rather than as a plain number. When the
  // parsed text holds no quest number, questNum stays 0.
  if (auto quest = parseSpecialText(details.getString("special_item_key_quest")).questNumber()) questNum = *quest;
  details.readInt("accept_event", acceptChain);
  details.readInt("reject_event", rejectChain);
  details.readShort("stage", questStage);
  details.readString("text", text);
  rereadPictureName(details, picture1);
}

// Takes its values from the fields alone, so read() must have run first. Chains are written even
// when they are 0, unlike those of a Question Yes No.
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

constexpr EventTypeRow kRows[] = {{"Quest Stage", convertRecord<QuestStageRecord>}};

}  // namespace

EventTypeRows questStageRows() { return kRows; }

}  // namespace zorv
