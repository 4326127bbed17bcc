#pragma once
// The common header of every converted event, and where an event stands on the map.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/Pictures.hpp"
#include "events/EventTrigger.hpp"

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

inline constexpr std::array<std::string_view, 44> EventTypeNames = {
    "No Event", "Add NPC", "Camp", "Chain", "Combat", "Combat Treasure", "Damage", "Encounter",
    "Enter Password", "Gain Experience", "Give Treasure", "Guided Tour", "Inn (Obsolete)",
    "NPC Says", "Pass Time", "Pick One Combat", "Quest Stage", "Question Button", "Question List",
    "Question Yes/No", "Remove NPC", "Shop", "Small Town", "Sounds", "Special Item", "Stairs",
    "Tavern", "Tavern Tales", "Teleporter", "Temple", "Text Statement", "Training Hall",
    "Transfer Module", "Utilities", "Vault", "Who Pays", "Who Tries", "Take Party Items",
    "Heal Party", "Logic Block", "VRIX", "Random Event", "Play Movie", "Add To Journal"};

// Event type numbers, the rows of EventTypeNames.
enum EventType : int32_t {
  NoEvent = 0, AddNpcEvent = 1, CampEvent = 2, ChainEvent = 3, CombatEvent = 4,
  CombatTreasureEvent = 5, DamageEvent = 6, EncounterEvent = 7, EnterPasswordEvent = 8,
  GainExperienceEvent = 9, GiveTreasureEvent = 10, GuidedTourEvent = 11, InnEvent = 12,
  NpcSaysEvent = 13, PassTimeEvent = 14, PickOneCombatEvent = 15, QuestStageEvent = 16,
  QuestionButtonEvent = 17, QuestionListEvent = 18, QuestionYesNoEvent = 19, RemoveNpcEvent = 20,
  ShopEvent = 21, SmallTownEvent = 22, SoundsEvent = 23, SpecialItemEvent = 24, StairsEvent = 25,
  TavernEvent = 26, TavernTalesEvent = 27, TeleporterEvent = 28, TempleEvent = 29,
  TextStatementEvent = 30, TrainingHallEvent = 31, TransferModuleEvent = 32, UtilitiesEvent = 33,
  VaultEvent = 34, WhoPaysEvent = 35, WhoTriesEvent = 36, TakePartyItemsEvent = 37,
  HealPartyEvent = 38, LogicBlockEvent = 39, VrixEvent = 40, RandomEvent = 41, PlayMovieEvent = 42,
  AddToJournalEvent = 43
};

struct EventRecord {
  int32_t lineNumber = 0;
  int32_t eventType = 0;
  int32_t eventId = 0;
  int32_t x = -1;
  int32_t y = -1;
  EventTrigger trigger;
  PictureRef picture1;
  PictureRef picture2;
  std::string text;
  std::string text2;
  std::string text3;
  int32_t chainEventHappen = 0;
  int32_t chainEventNotHappen = 0;
  int64_t timer = 0;

  // Every event type's reader calls this first, with eventCursor.
  void readHeader(const RunContext& ctx, JReader& eventCursor, int32_t type);
  // Writes the member "general"; every event type's writer calls this first.
  void writeHeader(const RunContext& ctx, JWriter& writer) const;
};

struct EventPosition {
  int32_t x = -1;
  int32_t y = -1;
};
EventPosition findEventPosition(const RunContext& ctx, int32_t eventId);
// Indexes the current level's cells for findEventPosition until the grid's eventIndexValid is cleared.
void indexEventPositions(RunContext& ctx);

}  // namespace zorv
