/*
 * Gives the converters one common function type, so a table can pair an event's type text with the
 * code for it and a caller can run a row without knowing the record behind it. The converters
 * return nothing: a fatal problem leaves as an exception, not as a status. convertRecord is the
 * shared body for a type that needs only a read and then a write, and its instances fit the same
 * table as the named functions.
 */
#pragma once
// One converter per source event type. Each constructs its record, reads the header from
// eventCursor and its own keys from detailsCursor, writes "general" and "particular" (unless
// its type writes otherwise) into the open element object, and drops the record.
#include <string_view>

namespace zorv {

// Forward declarations are enough here, since these types are only passed by reference; a source
// that calls their members needs the full headers.
class JReader;
class JWriter;
struct RunContext;

using EventConverter = void (*)(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor,
                                JWriter& writer);

// The row does not own its text: sourceType must view characters that outlive the table, such as a
// string literal. Neither member has a default, so a row given only its text holds a null convert,
// which must not be called.
struct EventDispatchRow {
  std::string_view sourceType;
  EventConverter convert;
};

// The converter of most types: construct the record, read it, write it.
template <typename Record>
void convertRecord(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  // A new record for each call keeps one event's values out of the next. Plain members without an
  // initializer start indeterminate, so read has to set them on every path before write uses them.
  Record record;
  // Both cursors have the same type, so the compiler accepts them swapped; the event's own cursor
  // comes first. If read throws, write is not reached.
  record.read(ctx, eventCursor, detailsCursor);
  // The writer is passed on as it came: whoever opened the element object also closes it.
  record.write(ctx, writer);
}

// treasure.cpp
void convertGiveTreasure(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertCombatTreasure(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// combat.cpp
void convertCombat(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertPickOneCombat(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertMonster(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// EventDispatch.cpp
void convertNull(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// Not the same function as convertGuidedTour below; the signatures agree, so a table row naming
// the wrong one still compiles.
void convertTour(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// encounter.cpp
void convertEncounter(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// partyEvents.cpp
void convertCamp(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertGainExperience(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertDamage(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertHealParty(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertPassTime(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// npc.cpp
void convertAddNpc(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertRemoveNpc(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertNpcSays(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertJournal(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// chain.cpp
void convertChain(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertRandom(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertGuidedTour(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertRest(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// question.cpp
void convertQuestionYesNo(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertQuestionList(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertQuestionButton(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// password.cpp
void convertEnterPassword(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertQuestStage(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// smallTown.cpp
void convertSmallTown(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// shop.cpp
void convertShop(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// temple.cpp
void convertTemple(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// A definition whose parameters differ from its declaration is a new overload, and the mistake
// shows only at link time.
void convertTrainingHall(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// tavern.cpp
void convertTavern(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertTavernTales(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// textStatement.cpp
void convertTextStatement(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertVault(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// whoPays.cpp
void convertWhoPays(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertWhoTries(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// utilities.cpp
void convertUtilities(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// movement.cpp
void convertTeleporter(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertStairs(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertTransferModule(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// sounds.cpp
void convertSounds(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
void convertSpecialItems(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);
// Levels can be converted apart from one another, each with its own RunContext, so values a
// converter keeps between events belong in ctx, not in statics.
void convertTakePartyItems(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer);

}  // namespace zorv
