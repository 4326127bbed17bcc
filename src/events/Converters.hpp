#pragma once
// One converter per source event type. Each constructs its record, reads the header from
// eventCursor and its own keys from detailsCursor, writes "general" and "particular" (unless
// its type writes otherwise) into the open element object, and drops the record.
#include <string_view>

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

using EventConverter = void (*)(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor,
                                JWriter& writer);

struct EventDispatchRow {
  std::string_view sourceType;
  EventConverter convert;
};

#define ZORV_EVENT_CONVERTER(fn) \
  void fn(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer)

// treasure.cpp
ZORV_EVENT_CONVERTER(convertGiveTreasure);
ZORV_EVENT_CONVERTER(convertCombatTreasure);
// combat.cpp
ZORV_EVENT_CONVERTER(convertCombat);
ZORV_EVENT_CONVERTER(convertPickOneCombat);
ZORV_EVENT_CONVERTER(convertMonster);
// EventDispatch.cpp
ZORV_EVENT_CONVERTER(convertNull);
ZORV_EVENT_CONVERTER(convertTour);
// encounter.cpp
ZORV_EVENT_CONVERTER(convertEncounter);
// partyEvents.cpp
ZORV_EVENT_CONVERTER(convertCamp);
ZORV_EVENT_CONVERTER(convertGainExperience);
ZORV_EVENT_CONVERTER(convertDamage);
ZORV_EVENT_CONVERTER(convertHealParty);
ZORV_EVENT_CONVERTER(convertPassTime);
// npc.cpp
ZORV_EVENT_CONVERTER(convertAddNpc);
ZORV_EVENT_CONVERTER(convertRemoveNpc);
ZORV_EVENT_CONVERTER(convertNpcSays);
ZORV_EVENT_CONVERTER(convertJournal);
// chain.cpp
ZORV_EVENT_CONVERTER(convertChain);
ZORV_EVENT_CONVERTER(convertRandom);
ZORV_EVENT_CONVERTER(convertGuidedTour);
ZORV_EVENT_CONVERTER(convertRest);
// question.cpp
ZORV_EVENT_CONVERTER(convertQuestionYesNo);
ZORV_EVENT_CONVERTER(convertQuestionList);
ZORV_EVENT_CONVERTER(convertQuestionButton);
// password.cpp
ZORV_EVENT_CONVERTER(convertEnterPassword);
ZORV_EVENT_CONVERTER(convertQuestStage);
// smallTown.cpp
ZORV_EVENT_CONVERTER(convertSmallTown);
// shop.cpp
ZORV_EVENT_CONVERTER(convertShop);
// temple.cpp
ZORV_EVENT_CONVERTER(convertTemple);
ZORV_EVENT_CONVERTER(convertTrainingHall);
// tavern.cpp
ZORV_EVENT_CONVERTER(convertTavern);
ZORV_EVENT_CONVERTER(convertTavernTales);
// textStatement.cpp
ZORV_EVENT_CONVERTER(convertTextStatement);
ZORV_EVENT_CONVERTER(convertVault);
// whoPays.cpp
ZORV_EVENT_CONVERTER(convertWhoPays);
ZORV_EVENT_CONVERTER(convertWhoTries);
// utilities.cpp
ZORV_EVENT_CONVERTER(convertUtilities);
// movement.cpp
ZORV_EVENT_CONVERTER(convertTeleporter);
ZORV_EVENT_CONVERTER(convertStairs);
ZORV_EVENT_CONVERTER(convertTransferModule);
// sounds.cpp
ZORV_EVENT_CONVERTER(convertSounds);
ZORV_EVENT_CONVERTER(convertSpecialItems);
ZORV_EVENT_CONVERTER(convertTakePartyItems);

// Placeholder body for a type whose converter has not landed: the "Unknown event type" report.
void reportUnknownEventType(JReader& eventCursor);

}  // namespace zorv
