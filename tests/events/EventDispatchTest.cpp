#include <gtest/gtest.h>

#include <cstdint>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

TEST(EventDispatch, UnknownTypesGiveEmptyElementsAndTheLoopGoesOn) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"1","details":{}},
 {"id":"2","type":"combat","details":{}},
 {"id":"3","type":"Give Treasure ","details":{}},
 {"id":"4","type":"Give Treasure","trigger":"always","details":{}}
]})~");
  EXPECT_EQ(run.output, levelFile(R"~(
         {},
         {},
         {},
         {
            "general":{"json Line Number":"5",
               "eventType":"Give Treasure",
               "eventID":"4",
               "xy":[-1,-1],
               "control":{
                  "facing":"Any/All Side(s)"
               }
            },
            "particular":{
               "money":{
                  "gems":[],
                  "jewels":[]
               },
               "silentGiveToActiveChar":"false",
               "items":[]
            }
         })~"));
  EXPECT_EQ(run.errors, report("Unknown event type ''", 2) + report("Unknown event type 'combat'", 3) +
                            report("Unknown event type 'Give Treasure '", 4));
  EXPECT_FALSE(run.aborted);
  EXPECT_TARGET_DIALECT(run.output);
}

// Every source type reaches a converter, whichever file holds it; "Null" and "Tour" stop the run
// (NullAndTourStopTheRun).
TEST(EventDispatch, EverySourceTypeIsKnown) {
  const char* const types[] = {
      "Text Statement", "Guided Tour", "Question List", "Utilities", "Chain", "Question Button", "Shop", "Camp",
      "Combat", "Pick One Combat", "Teleporter", "Transfer Module", "Stairs", "Monster", "Add NPC", "Remove NPC",
      "Question Yes No", "Encounter", "Enter Password", "Gain Experience", "Give Treasure", "Combat Treasure",
      "Damage", "Rest", "Quest Stage", "NPC Says", "TakePartyItems", "Who Pays", "Who Tries", "Pass Time", "Vault",
      "Tavern", "Tavern Tales", "Temple", "Random", "Small Town", "Training Hall", "Sounds", "HealParty",
      "Special Items", "Journal"};
  for (const char* type : types) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, std::string(R"~({"events":[{"type":")~") + type + R"~(","trigger":"always","details":{}}]})~");
    EXPECT_FALSE(run.aborted) << type;
    EXPECT_FALSE(contains(run.errors, "Unknown event type")) << type;
  }
}

// "Pick One Combat" is a combat; the target knows no type of that name.
TEST(EventDispatch, TargetTypeNamesOfTheSourceTypes) {
  struct Case {
    const char* source;
    const char* target;
  } cases[] = {{"Combat", "Combat"},
               {"Pick One Combat", "Combat"},
               {"Give Treasure", "Give Treasure"},
               {"Combat Treasure", "Combat Treasure"}};
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, std::string(R"~({"events":[{"type":")~") + c.source + R"~(","trigger":"always","details":{}}]})~");
    EXPECT_NE(run.output.find(std::string("\"eventType\":\"") + c.target + "\",\n"), std::string::npos)
        << c.source << "\n"
        << run.output;
  }
}

// The event is converted from its own object when "details" is missing.
TEST(EventDispatch, MissingDetailsIsReportedAndTheEventStillConverts) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"6","type":"Combat Treasure","trigger":"always","platinum":"9","gems":"1","jewelry":"0",
  "item_1":"Rope","item_1_quantity":"1","item_2":"","item_2_quantity":"0","item_3":"","item_3_quantity":"0",
  "item_4":"","item_4_quantity":"0","item_5":"","item_5_quantity":"0","item_6":"","item_6_quantity":"0",
  "item_7":"","item_7_quantity":"0","item_8":"","item_8_quantity":"0"}
]})~");
  EXPECT_EQ(run.errors, report("Cannot find data named details", 2));
  EXPECT_NE(run.output.find("\"coins\":[9,0,0,0,0,0,0,0,0,0],\n"
                            "                  \"gems\":[\n"
                            "                     {\"id\":\"0\",\"value\":\"1\"}\n"
                            "                  ],\n"
                            "                  \"jewels\":[]\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\"itemID\":\"Rope\""), std::string::npos);
  EXPECT_TARGET_DIALECT(run.output);
}

// "Null" reads its header first, so the header's reports and a binary script come before the stop.
TEST(EventDispatch, NullAndTourStopTheRun) {
  struct Case {
    const char* event;
    const char* errors;
    const char* message;
    const char* where;  // on standard error after the message
  } cases[] = {
      {R"~({"type":"Null","details":{}})~", "Unknown event trigger type", "Not Implemetned cd941",
       "while converting event 0 \"Null\", line 2"},
      {R"~({"type":"Null","id":"66","trigger":"always","vrixBinary":"1","vrixData":"00","details":{}})~", nullptr,
       "Not Implemetned 3abd", "while converting event 66 \"Null\", line 2"},
      {R"~({"type":"Tour","details":{}})~", nullptr, "Not Implemetned 551", "while converting event 0 \"Tour\", line 2"},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, std::string("{\"events\":[\n") + c.event + ",\n" +
                                           R"~({"type":"Give Treasure","details":{}}]})~");
    EXPECT_TRUE(run.aborted) << c.event;
    EXPECT_EQ(run.stderrText, std::string("Error: ") + c.message + "\n" + c.where + "\n") << c.event;
    EXPECT_EQ(run.errors, c.errors ? report(c.errors, 2) : "") << c.event;
    EXPECT_EQ(run.output, "{\n   \"levelData\":{\n      \"events\":[\n         {") << c.event;
  }
}

// Both passes over the level look "events" up, and each reports its absence.
TEST(EventDispatch, LevelWithoutEventsWritesAnEmptyArray) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, "{\"id\":\"1\"}");
  EXPECT_EQ(run.output, levelFile(""));
  EXPECT_EQ(run.errors, report("Cannot find data named events", 1) + report("Cannot find data named events", 1));
  EXPECT_EQ(ctx.level.nextEventId, 1);
  EXPECT_TARGET_DIALECT(run.output);
}

// One event of each type of this family in one level, as the level file holds them.
TEST(EventDispatch, OneEventOfEachTypeInOneLevel) {
  RunContext ctx;
  ctx.level.mapWidth = 3;
  ctx.level.mapHeight = 3;
  placeEvent(ctx, 0, 0, 1);
  placeEvent(ctx, 1, 1, 2);
  placeEvent(ctx, 2, 2, 3);
  placeEvent(ctx, 2, 0, 4);
  const std::string none =
      R"~("monster_1_type":"none","monster_2_type":"NONE","monster_3_type":"None","monster_4_type":"none",)~"
      R"~("monster_5_type":"none","monster_6_type":"none")~";
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"1","type":"Give Treasure","trigger":"always","details":{"platinum":"1"}},
 {"id":"2","type":"Combat Treasure","trigger":"always","details":{"gems":"1","platinum":"0","jewelry":"1"}},
 {"id":"3","type":"Combat","trigger":"always","details":{)~" + none + R"~(}},
 {"id":"4","type":"Pick One Combat","trigger":"always","details":{)~" + none + R"~(}},
 {"id":"5","type":"Monster","details":[{"name":"Imp"}]}
]})~");
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "general":{"json Line Number":"2",
               "eventType":"Give Treasure",
               "eventID":"1",
               "xy":[0,0],
               "control":{
                  "facing":"Any/All Side(s)"
               }
            },
            "particular":{
               "money":{
                  "coins":[1,0,0,0,0,0,0,0,0,0],
                  "gems":[],
                  "jewels":[]
               },
               "silentGiveToActiveChar":"false",
               "items":[]
            }
         },
         {
            "general":{"json Line Number":"3",
               "eventType":"Combat Treasure",
               "eventID":"2",
               "xy":[1,1],
               "control":{
                  "facing":"Any/All Side(s)"
               }
            },
            "particular":{
               "money":{
                  "gems":[
                     {"id":"0","value":"1"}
                  ],
                  "jewels":[
                     {"id":"0","value":"1"}
                  ]
               },
               "items":[]
            }
         },
)~" + quietCombatEvent(4, 3, "[2,2]", false, "[]") + ",\n" +
                                  quietCombatEvent(5, 4, "[2,0]", true, "[]") + R"~(,
         {
            "monster":{
               "type":"UNKNOWN",
               "name":"Imp",
               "friendly":"false",
               "moraleAdjustment":"0",
               "fixedNumberOfMonsters":"false",
               "money":{
                  "gems":[],
                  "jewels":[]
               },
               "possessions":[]
            }
         })~"));
  std::string expectedErrors;
  for (int slot = 1; slot <= 8; ++slot) expectedErrors += report("Cannot find data named item_" + std::to_string(slot), 3);
  EXPECT_EQ(run.errors, expectedErrors);
  EXPECT_EQ(ctx.level.nextEventId, 6);
  EXPECT_TARGET_DIALECT(run.output);
}

// Whole levels holding one event of each type, whose level files the golden cases
// events_encounter_party_npc_chain_question and events_password_logic_movement_items hold (the
// small town and its services: SmallTownTest); here the id counter they leave.
TEST(EventDispatch, EncounterPartyNpcChainAndQuestionLevel) {
  RunContext ctx;
  ctx.level.mapWidth = 5;
  ctx.level.mapHeight = 4;
  // Event k stands in cell ((k - 1) % 5, (k - 1) / 5).
  for (int32_t id = 1; id <= 17; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.design.artMap.rows = {{"Orcs", "orcs.png"}, {"Tent", "tent.png"}, {"Door", "door.png"}};

  convertGoldenLevelEvents(ctx, "events_encounter_party_npc_chain_question", "Level001.txt");
  EXPECT_EQ(ctx.level.nextEventId, 18);
}

TEST(EventDispatch, PasswordLogicMovementAndItemLevel) {
  RunContext ctx;
  ctx.level.mapWidth = 5;
  ctx.level.mapHeight = 3;
  ctx.level.currentLevelIndex = 1;
  for (int32_t id = 1; id <= 13; ++id) placeEvent(ctx, (id - 1) % 5, (id - 1) / 5, id);
  ctx.design.artMap.rows = {{"Door", "door.png"},     {"Sign", "sign.png"},   {"Chest", "chest.png"},
                     {"Portal", "portal.png"}, {"Tower", "tower.png"}, {"Scroll", "scroll.png"}};

  convertGoldenLevelEvents(ctx, "events_password_logic_movement_items", "Level002.txt");
  EXPECT_EQ(ctx.level.nextEventId, 14);
}

}  // namespace
}  // namespace zorv::test
