// The Enter Password event.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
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

// Success and failure each have an action, a chain and a destination; the pairs are read from
// differently named keys but written in the same form.
struct EnterPasswordRecord : EventRecord {
  std::string password;
  int32_t successAction = 0;  // index into SuccessActionNames
  int32_t failAction = 0;     // index into SuccessActionNames
  int32_t numberOfTries = 0;
  uint32_t successChain = 0;
  uint32_t failChain = 0;
  EventDestination successDestination;
  EventDestination failDestination;

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

// The three texts go to separate base members: the prompt to text, the success text to text2 and
// the failure text to text3.
void EnterPasswordRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, EnterPasswordEvent);
  details.readString("password", password);
  details.readInt("num_attempts_allowed", numberOfTries);
  details.readInt("success_event", successChain);
  details.readInt("fail_event", failChain);
  // The two sides are looked up in different tables but both give rows of SuccessActionNames, so
  // write() treats them alike: "backup one step" on success is row 3.
  findPhrase(PasswordSuccessPhrases, details.getString("success_action"), successAction);
  details.loadEnum("fail_action", failAction, SuccessActionNames);
  details.readString("text", text);
  details.readString("success_text", text2);
  details.readString("fail_text", text3);
  rereadPictureName(details, picture1);
  // The success side uses the keys that start with "teleport_" and the failure side the bare
  // "dest_" ones; swapping them would send the party to the wrong place.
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
  // A fixed value, since no source key is read for it, and written as a string, not through
  // writeBool().
  writer.writeString("matchCase", "false");
  // Both destinations are written whatever the actions are, even when neither is a teleport.
  successDestination.write(writer, "successDestination");
  failDestination.write(writer, "failDestination");
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Enter Password", convertRecord<EnterPasswordRecord>}};

}  // namespace

// Returns the single static row, which pairs the source name "Enter Password" with the conversion
// of this record.
EventTypeRows enterPasswordRows() { return kRows; }

}  // namespace zorv
