#include "events/EventDispatch.hpp"

#include <string>
#include <string_view>

#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"

namespace zorv {

// The rows of each event type's file (named after the type, or after its types for a family).
EventTypeRows textStatementRows();
EventTypeRows guidedTourRows();
EventTypeRows questionListRows();
EventTypeRows utilitiesRows();
EventTypeRows chainRows();
EventTypeRows questionButtonRows();
EventTypeRows shopRows();
EventTypeRows campRows();
EventTypeRows combatRows();
EventTypeRows teleporterStairsTransferModuleRows();
EventTypeRows nullRows();
EventTypeRows monsterRows();
EventTypeRows tourRows();
EventTypeRows addNpcRows();
EventTypeRows removeNpcRows();
EventTypeRows questionYesNoRows();
EventTypeRows encounterRows();
EventTypeRows enterPasswordRows();
EventTypeRows gainExperienceRows();
EventTypeRows giveTreasureRows();
EventTypeRows combatTreasureRows();
EventTypeRows damageRows();
EventTypeRows restRows();
EventTypeRows questStageRows();
EventTypeRows npcSaysRows();
EventTypeRows takePartyItemsRows();
EventTypeRows whoPaysRows();
EventTypeRows whoTriesRows();
EventTypeRows passTimeRows();
EventTypeRows vaultRows();
EventTypeRows tavernRows();
EventTypeRows templeRows();
EventTypeRows randomRows();
EventTypeRows smallTownRows();
EventTypeRows trainingHallRows();
EventTypeRows soundsRows();
EventTypeRows healPartyRows();
EventTypeRows specialItemsRows();
EventTypeRows journalRows();

namespace {

// The files' rows in the order they are compared; the first exact match converts.
const EventTypeRows EventDispatchTable[] = {
    textStatementRows(),
    guidedTourRows(),
    questionListRows(),
    utilitiesRows(),
    chainRows(),
    questionButtonRows(),
    shopRows(),
    campRows(),
    combatRows(),
    teleporterStairsTransferModuleRows(),
    nullRows(),
    monsterRows(),
    tourRows(),
    addNpcRows(),
    removeNpcRows(),
    questionYesNoRows(),
    encounterRows(),
    enterPasswordRows(),
    gainExperienceRows(),
    giveTreasureRows(),
    combatTreasureRows(),
    damageRows(),
    restRows(),
    questStageRows(),
    npcSaysRows(),
    takePartyItemsRows(),
    whoPaysRows(),
    whoTriesRows(),
    passTimeRows(),
    vaultRows(),
    tavernRows(),
    templeRows(),
    randomRows(),
    smallTownRows(),
    trainingHallRows(),
    soundsRows(),
    healPartyRows(),
    specialItemsRows(),
    journalRows(),
};

const EventTypeRow* findRow(std::string_view type) {
  for (const EventTypeRows& rows : EventDispatchTable) {
    for (const EventTypeRow& row : rows) {
      if (row.sourceType == type) return &row;
    }
  }
  return nullptr;
}

void convertEvent(RunContext& ctx, JReader& events, JWriter& writer) {
  std::string type;
  events.readString("type", type);
  // A fatal error while the event is converted names it: its id as the header reads it (peeked,
  // so that a missing one is reported only where the header reads it), type and line.
  ConversionPlace place = conversionPlace();
  place.hasEvent = true;
  const JNode* id = events.findNth("id", 0);
  place.eventId = id ? static_cast<int32_t>(static_cast<uint64_t>(JReader::leadingInt64(events.textOf(id)))) : 0;
  place.eventType = type;
  place.line = events.elementLine();
  ConversionPlaceScope scope(place);
  JReader details(events);
  // A monster's "details" is an array holding its entry; entering it as an object would end
  // the run.
  const JNode* detailsNode = events.findNth("details", 0);
  if (type == "Monster" && detailsNode && detailsNode->elements()) {
    details.enterList("details");
  } else {
    details.enterObject("details");
  }
  writer.beginElement();
  writer.openObject();
  const EventTypeRow* row = findRow(type);
  if (row) {
    row->convert(ctx, events, details, writer);
  } else {
    events.reportError(format("Unknown event type '%s'", type.c_str()));
  }
  writer.endObject();
}

}  // namespace

void convertLevelEvents(RunContext& ctx, JReader& level, JWriter& writer) {
  // The grid stays as it is while the level's events are placed on it.
  struct IndexScope {
    LevelCellGrid& grid;
    ~IndexScope() {
      grid.eventIndexValid = false;
      grid.eventCells.clear();
      grid.eventIndex.clear();
    }
  } indexScope{*ctx.level.cellGrid};
  indexEventPositions(ctx);
  ctx.level.nextEventId = 1;
  JReader(level).forEachElement("events", [&](JReader& element) {
    int32_t id = 0;
    // A 32-bit two's-complement counter: above the largest id it wraps to the smallest, and the
    // ids after it are compared with that.
    if (element.readInt("id", id) && id >= ctx.level.nextEventId) {
      ctx.level.nextEventId = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
    }
  });

  JReader events(level);
  const bool listed = events.enterList("events");
  writer.beginArray("events");
  if (listed) events.forEachElement([&](JReader& event) { convertEvent(ctx, event, writer); });
  writer.endArray();
}

}  // namespace zorv
