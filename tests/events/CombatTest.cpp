/*
 * Converts Combat and Pick One Combat events and checks the settings and the monster list they
 * produce. Two tests compare the complete level text, one for a richly filled event and one for
 * empty details. The other two run tables of cases and search the output for fragments, which
 * keeps a single phrase or key apart from the rest. Expected monsters come from one helper, and
 * tests that expect names from the design's monsters load them into the context before converting.
 */
#include <gtest/gtest.h>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

// A combat monster as the combat converter makes it: only the name and the number vary.
std::string combatMonster(const std::string& numberLine, const std::string& name) {
  // The number line goes in as it is, so it must bring its own indentation, comma and line break;
  // an empty string stands for a monster without a number member. No comma or line break follows
  // the closing brace, because callers join the entries themselves.
  return "                  {\n" + numberLine +
         "                     \"type\":\"MONSTER\",\n"
         "                     \"name\":\"" + name + "\",\n"
         "                     \"friendly\":\"false\",\n"
         "                     \"moraleAdjustment\":\"0\",\n"
         "                     \"fixedNumberOfMonsters\":\"true\",\n"
         "                     \"money\":{\n"
         "                        \"gems\":[],\n"
         "                        \"jewels\":[]\n"
         "                     },\n"
         "                     \"possessions\":[]\n"
         "                  }";
}

TEST(Combat, EverySettingAndTheSixMonsters) {
  RunContext ctx;
  giveDesignMonsters(ctx);
  ctx.level.mapWidth = 4;
  ctx.level.mapHeight = 4;
  // This placement is the source of "xy":[1,2] in the output. An event that is not placed gets
  // [-1,-1], as the next test shows.
  placeEvent(ctx, 1, 2, 4);
  // Several inputs are chosen to be told apart in the output. The quantity 9 must lose to the
  // count 3, and "lost" to the text in the details. The values "1" and "true" both have to come
  // out as true. Two settings are inverted on the way: magic_allowed true gives noMagic false, and
  // no_treasure_from_monsters true gives monsterTreasure false.
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"4","type":"Combat","trigger":"day time","text":"lost",
  "details":{"deathSound":"die.wav","turnUdeadSound":"turn.wav","text":"Ambush!",
   "start_distance":"far away","surprise":"monster","auto_approach":"true","location":"outdoors",
   "no_treasure_from_monsters":"true","party_never_dies":"1","magic_allowed":"true",
   "monster_morale_modifier_pcnt":"-10","turn_modifier":"difficult",
   "monster_1_type":"orc","monster_1_count":"3","monster_1_quantity":"9","monster_1_friendly":"1",
   "monster_2_type":"None","monster_2_count":"5","monster_3_type":"kobold","monster_5_type":"Troll"}}
]})~");
  // Six slots give five monsters here. Slot 2 is "None" and leaves no entry, so its count of 5
  // disappears too, while slots 4 and 6 have no type key and still give entries with an empty
  // name. Orc and kobold come out under the names Big Orc and Rat King, and Troll in capitals. The
  // first monster is spelled out because the helper fixes friendly at false.
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "general":{"json Line Number":"2",
               "eventType":"Combat",
               "eventID":"4",
               "xy":[1,2],
               "control":{
                  "eventTrigger":"Daytime",
                  "facing":"Any/All Side(s)"
               },
               "text":"Ambush!"
            },
            "particular":{
               "deathSound":"die.wav",
               "turnUdeadSound":"turn.wav",
               "distance":"Far Away",
               "direction":"In Front Of",
               "surprise":"Monster",
               "autoApproach":"true",
               "outdoors":"true",
               "monsterTreasure":"false",
               "partyNeverDies":"true",
               "noMagic":"false",
               "monsterMorale":"-10",
               "turnModifier":"Difficult",
               "randomMonster":"false",
               "partyGainsExp":"true",
               "sounds":{
                  "backgroundSounds":{},
                  "nightSounds":{},
                  "useNightMusic":"false",
                  "startTime":"1800",
                  "endTime":"600"
               },
               "monsters":[
                  {
                     "number":"3",
                     "type":"MONSTER",
                     "name":"Big Orc",
                     "friendly":"true",
                     "moraleAdjustment":"0",
                     "fixedNumberOfMonsters":"true",
                     "money":{
                        "gems":[],
                        "jewels":[]
                     },
                     "possessions":[]
                  },
)~" + combatMonster("", "Rat King") + ",\n" +
                                      combatMonster("", "") + ",\n" + combatMonster("", "TROLL") + ",\n" +
                                      combatMonster("", "") + R"~(
               ]
            }
         })~"));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

// The defaults of a combat whose "details" say nothing: the header's text is dropped too.
TEST(Combat, QuietDefaults) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"4","type":"Combat","trigger":"always","text":"lost","details":{}}
]})~");
  // Without any monster keys all six slots are written, each with an empty name and no number; an
  // absent type is not the same as "None".
  const std::string monsters = combatMonster("", "") + ",\n" + combatMonster("", "") + ",\n" +
                               combatMonster("", "") + ",\n" + combatMonster("", "") + ",\n" +
                               combatMonster("", "") + ",\n" + combatMonster("", "");
  EXPECT_EQ(run.output, levelFile("\n" + quietCombatEvent(2, 4, "[-1,-1]", false,
                                                           "[\n" + monsters + "\n               ]")));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

// Settings that take a single member each, checked on the member alone.
TEST(Combat, SettingPhrases) {
  // Where two keys govern one member, the cases show which wins: magic_allowed over
  // magic_disabled, and monster_morale_modifier over its _pcnt form, so 7 is written and not -10.
  // Distances are matched in lower case, which is why "Far Away" falls back to Up Close.
  struct Case {
    const char* details;
    const char* member;
  } cases[] = {
      {R"~("magic_allowed":"false")~", R"~("noMagic":"true")~"},
      {R"~("magic_allowed":"true","magic_disabled":"true")~", R"~("noMagic":"false")~"},
      {R"~("magic_disabled":"true")~", R"~("noMagic":"true")~"},
      {R"~("magic_disabled":"0")~", R"~("noMagic":"false")~"},
      {R"~("no_treasure_from_monsters":"false")~", R"~("monsterTreasure":"true")~"},
      {R"~("start_distance":"nearby")~", R"~("distance":"Nearby")~"},
      {R"~("start_distance":"Far Away")~", R"~("distance":"Up Close")~"},
      {R"~("surprise":"party")~", R"~("surprise":"Party")~"},
      {R"~("location":"indoors")~", R"~("outdoors":"false")~"},
      {R"~("monster_morale_modifier":"7","monster_morale_modifier_pcnt":"-10")~", R"~("monsterMorale":"7")~"},
      {R"~("turn_modifier":"hard")~", R"~("turnModifier":"Hard")~"},
      {R"~("turn_modifier":"impossible")~", R"~("turnModifier":"Impossible")~"},
      {R"~("moveSound":"step.wav")~", R"~("moveSound":"step.wav")~"},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, std::string(R"~({"events":[{"type":"Combat","trigger":"always","details":{)~") + c.details + "}}]}");
    // The line break, the exact indentation and the trailing comma tie the match to a whole line
    // directly inside the particular part, so the same text nested deeper does not count.
    EXPECT_NE(run.output.find(std::string("\n               ") + c.member + ",\n"), std::string::npos)
        << c.details << "\n"
        << run.output;
  }
}

// Pick One Combat counts come from "monster_%d_quantity", Combat's from "monster_%d_count".
TEST(Combat, PickOneTakesTheQuantityKeys) {
  const char* details =
      R"~("monster_1_type":"GOBLIN","monster_2_type":"Imp","monster_2_quantity":"3","monster_2_count":"8")~";
  struct Case {
    const char* type;
    const char* number;
    const char* randomMonster;
  } cases[] = {{"Pick One Combat", "3", "true"}, {"Combat", "8", "false"}};
  // Both types are written with the event type Combat; randomMonster is what tells them apart
  // afterwards. The second monster carries both keys, so the number shows which was read: 3 for
  // Pick One Combat, 8 for Combat.
  for (const Case& c : cases) {
    RunContext ctx;
    giveDesignMonsters(ctx);
    EventRun run = runLevelEvents(ctx, std::string(R"~({"events":[{"type":")~") + c.type +
                                           R"~(","trigger":"always","details":{)~" + details + "}}]}");
    EXPECT_NE(run.output.find("\"eventType\":\"Combat\",\n"), std::string::npos) << c.type;
    EXPECT_NE(run.output.find(std::string("\"randomMonster\":\"") + c.randomMonster + "\""), std::string::npos)
        << c.type;
    // The search starts at the opening of the list, which fixes these two as its first entries in
    // slot order. The first has neither key and so must have no number member. The remaining slots
    // are not compared here.
    EXPECT_NE(run.output.find("\"monsters\":[\n" + combatMonster("", "Greenskin") + ",\n" +
                              combatMonster(std::string("                     \"number\":\"") + c.number +
                                                "\",\n",
                                            "IMP")),
              std::string::npos)
        << c.type << "\n"
        << run.output;
    EXPECT_TARGET_DIALECT(run.output);
  }
}

}  // namespace
}  // namespace zorv::test
