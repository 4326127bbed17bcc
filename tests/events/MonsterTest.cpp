#include <gtest/gtest.h>

#include "events/EventTestSupport.hpp"
#include "events/Monster.hpp"

namespace zorv::test {
namespace {

TEST(MonsterEntry, CharacterTypeNames) {
  struct Case {
    int32_t code;
    const char* name;
  } cases[] = {{1, "CHARACTER"}, {2, "NPC"}, {3, "MONSTER"}, {127, "FAKE CHARACTER_TYPE"}, {128, "IN_PARTY"}};
  for (const Case& c : cases) {
    EXPECT_EQ(characterTypeName(c.code), c.name);
    EXPECT_EQ(characterTypeCode(c.name), c.code);
  }
  EXPECT_EQ(characterTypeName(0), "UNKNOWN");
  EXPECT_EQ(characterTypeName(4), "UNKNOWN");
  EXPECT_EQ(characterTypeCode("monster"), 0);
  EXPECT_EQ(characterTypeCode("UNKNOWN"), 0);
}

// The "Monster" type: its one entry, read from the array "details", becomes the member "monster".
TEST(MonsterEvent, EntryFromTheDetailsArray) {
  RunContext ctx;
  giveDesignMonsters(ctx);
  ctx.design.itemNames.push_back("Long Sword");
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"3","type":"Monster","trigger":"nonsense","details":[
  {"number":"2","type":"NPC","name":"ORC","friendly":"true","moraleAdjustment":"5","diceSides":"6",
   "diceNumber":"2","diceBonus":"1","fixedNumberOfMonsters":"false",
   "money":{"coins":[1,2,3,4,5,6,7,8,9,10],"gems":[{"id":"4","value":"2"}],"jewels":[]},
   "possessions":[{"name":"Long Sword","id":"3"},{"name":"Odd Rock","id":"12"}]},
  {"name":"second entry, never read"}]}
]})~");
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "monster":{
               "number":"2",
               "type":"NPC",
               "name":"Big Orc",
               "friendly":"true",
               "moraleAdjustment":"5",
               "diceSides":"6",
               "diceNumber":"2",
               "diceBonus":"1",
               "fixedNumberOfMonsters":"false",
               "money":{
                  "coins":[1,2,3,4,5,6,7,8,9,10],
                  "gems":[
                     {"id":"0","value":"1"},
                     {"id":"1","value":"1"}
                  ],
                  "jewels":[]
               },
               "possessions":[
                  {
                     "key":"1",
                     "itemID":"Long Sword",
                     "ready":"0",
                     "quantity":"1",
                     "identified":"0",
                     "charges":"1",
                     "cursed":"0",
                     "paid":"0"
                  },
                  {
                     "key":"2",
                     "itemID":"Odd Rock|12",
                     "ready":"0",
                     "quantity":"1",
                     "identified":"0",
                     "charges":"1",
                     "cursed":"0",
                     "paid":"0"
                  }
               ]
            }
         })~"));
  // No header is read: the odd trigger goes unreported.
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

// Nothing to read leaves an empty element; in particular the next event is never taken for the
// monster of an event whose "details" is an object.
TEST(MonsterEvent, NothingReadLeavesAnEmptyElement) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"type":"Monster","details":{"name":"ORC"}},
 {"type":"Monster","details":[]},
 {"type":"Monster"},
 {"type":"Monster","details":[{"name":"Imp","type":"monster"}]}
]})~");
  EXPECT_EQ(run.output, levelFile(R"~(
         {},
         {},
         {},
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
  EXPECT_EQ(run.errors, report("Cannot find data named details", 4));
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test
