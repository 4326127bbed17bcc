// The Who Pays event.
#include <string>

#include "art/Pictures.hpp"
#include "events/CheckActions.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "events/EventTrigger.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

// One amount in the source becomes one of three currency fields here, chosen by the success check.
// The success and fail sides each have a chain, an action and a destination.
struct WhoPaysRecord : EventRecord {
  // Kept in the opposite sense to the output: write emits "possible" as true when this is 0.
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

}  // namespace

void WhoPaysRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, WhoPaysEvent);
  const std::string check = details.getString("success_check");
  int32_t amount = 0;
  details.readInt("success_amount", amount);
  // The check decides which field receives the amount: "sufficient gems" with 50 gives gems 50 and
  // leaves jewels and platinum at 0. For "impossible" the amount is dropped, and a text that
  // matches no branch leaves all four fields at their defaults.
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
  // The success and fail destinations share the x, y and facing keys, so they differ only in the
  // key that says whether the event at the destination is executed.
  successDestination.read(ctx, details, "teleport_dest_event_execute", "teleport_x", "teleport_y",
                          "teleport_dest_facing");
  details.readInt("fail_event", failChain);
  failAction = actionFromText(details.getString("fail_action"));
  failDestination.read(ctx, details, "teleport_event_execute", "teleport_x", "teleport_y", "teleport_dest_facing");
  details.readString("text", text);
  // The numbered texts have fixed roles: text2 is shown for success and text3 for failure,
  // whatever the order of reading.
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
  // read fills both destinations regardless of the action, so this test is what keeps a teleport
  // object out of the output for the other actions.
  if (successAction == TeleportAction) successDestination.write(writer, "successTeleport");
  writer.writeUnsigned("failChain", failChain);
  writer.writeEnum("failAction", static_cast<uint32_t>(failAction), SuccessActionNames);
  if (failAction == TeleportAction) failDestination.write(writer, "failTeleport");
  // Constant, even when the price is in gems or jewels.
  writer.writeString("moneyType", "Platinum");
  writer.endObject();
}

namespace {

constexpr EventTypeRow kRows[] = {{"Who Pays", convertRecord<WhoPaysRecord>}};

}  // namespace

EventTypeRows whoPaysRows() { return kRows; }

}  // namespace zorv
