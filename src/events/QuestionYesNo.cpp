// The Question Yes No event.
#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/QuestionOption.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// Each answer has a chain and an action that follows it. The actions are indexes, so
// PostChainActionNames has to keep the order of the PostChainAction values.
struct QuestionYesNoRecord : EventRecord {
  int32_t yesChainAction = DoNothing;  // index into PostChainActionNames
  int32_t noChainAction = DoNothing;
  uint32_t yesChain = 0;
  uint32_t noChain = 0;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// Only the header and "yes_action" are read before the optional flag is set. The question and the
// two answer texts share the inherited text slots: text is the question, text2 belongs to yes and
// text3 to no.
void QuestionYesNoRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, QuestionYesNoEvent);
  details.loadEnum("yes_action", yesChainAction, PostChainActionNames);
  details.optional = true;
  details.readInt("yes_event", yesChain);
  details.loadEnum("no_action", noChainAction, PostChainActionNames);
  details.readInt("no_event", noChain);
  details.readString("text", text);
  details.readString("yes_text", text2);
  details.readString("no_text", text3);
  rereadPictureName(details, picture1);
}

void QuestionYesNoRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeEnum("yesChainAction", static_cast<uint32_t>(yesChainAction), PostChainActionNames);
  // Chain 0 means no chain and is left out, but the action beside it is written in either case: a
  // yes chain of 0 still gives a "yesChainAction".
  if (yesChain != 0) writer.writeUnsigned("yesChain", yesChain);
  writer.writeEnum("noChainAction", static_cast<uint32_t>(noChainAction), PostChainActionNames);
  if (noChain != 0) writer.writeUnsigned("noChain", noChain);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Question Yes No", convertRecord<QuestionYesNoRecord>}};

}  // namespace

EventTypeRows questionYesNoRows() { return kRows; }

}  // namespace zorv
