#include "events/EventDispatch.hpp"

#include <array>

#include "run/RunContext.hpp"
#include "events/Converters.hpp"
#include "events/EventRecord.hpp"
#include "json/JNode.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {

// Source "type" values in the order they are compared; the first exact match converts.
constexpr std::array<EventDispatchRow, 43> EventDispatchTable = {{
    {"Text Statement", convertTextStatement},
    {"Guided Tour", convertGuidedTour},
    {"Question List", convertQuestionList},
    {"Utilities", convertUtilities},
    {"Chain", convertChain},
    {"Question Button", convertQuestionButton},
    {"Shop", convertShop},
    {"Camp", convertCamp},
    {"Combat", convertCombat},
    {"Pick One Combat", convertPickOneCombat},
    {"Teleporter", convertTeleporter},
    {"Transfer Module", convertTransferModule},
    {"Stairs", convertStairs},
    {"Null", convertNull},
    {"Monster", convertMonster},
    {"Tour", convertTour},
    {"Add NPC", convertAddNpc},
    {"Remove NPC", convertRemoveNpc},
    {"Question Yes No", convertQuestionYesNo},
    {"Encounter", convertEncounter},
    {"Enter Password", convertEnterPassword},
    {"Gain Experience", convertGainExperience},
    {"Give Treasure", convertGiveTreasure},
    {"Combat Treasure", convertCombatTreasure},
    {"Damage", convertDamage},
    {"Rest", convertRest},
    {"Quest Stage", convertQuestStage},
    {"NPC Says", convertNpcSays},
    {"TakePartyItems", convertTakePartyItems},
    {"Who Pays", convertWhoPays},
    {"Who Tries", convertWhoTries},
    {"Pass Time", convertPassTime},
    {"Vault", convertVault},
    {"Tavern", convertTavern},
    {"Tavern Tales", convertTavernTales},
    {"Temple", convertTemple},
    {"Random", convertRandom},
    {"Small Town", convertSmallTown},
    {"Training Hall", convertTrainingHall},
    {"Sounds", convertSounds},
    {"HealParty", convertHealParty},
    {"Special Items", convertSpecialItems},
    {"Journal", convertJournal},
}};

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
  const EventDispatchRow* row = nullptr;
  for (const EventDispatchRow& r : EventDispatchTable) {
    if (r.sourceType == type) {
      row = &r;
      break;
    }
  }
  if (row) {
    row->convert(ctx, events, details, writer);
  } else {
    events.reportError(format("Unknown event type '%s'", type.c_str()));
  }
  writer.endObject();
}

}  // namespace

void convertNull(RunContext& ctx, JReader& eventCursor, JReader& /*detailsCursor*/, JWriter& /*writer*/) {
  EventRecord record;
  record.readHeader(ctx, eventCursor, NoEvent);
  notImplemented(0xCD941);
}

void convertTour(RunContext& /*ctx*/, JReader& /*eventCursor*/, JReader& /*detailsCursor*/, JWriter& /*writer*/) {
  notImplemented(0x551);
}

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
