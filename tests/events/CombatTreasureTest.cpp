/*
 * Converts a level with a single Combat Treasure event and compares the whole level file and the
 * whole error text. The input mixes complete, partial and absent item slots, so one run shows both
 * which slots become items and which keys are reported as missing.
 */
#include <gtest/gtest.h>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

// Combat Treasure reads without optional: every key it misses is reported.
TEST(CombatTreasure, NumberedSlotsAndEveryMissingKeyReported) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"1","type":"Combat Treasure","trigger":"always","text":"Loot",
  "details":{"platinum":"5","item_1":"none","item_3":"Dagger","item_3_quantity":"2",
   "item_5":"","item_5_quantity":"1","text":"ignored"}}
]})~");
  // Items keep their slot number as "key", so 1, 3 and 5 come out with gaps rather than
  // renumbered. A slot counts as soon as its key exists, even when it holds "none" or an empty
  // string, and the missing quantity of slot 1 becomes "0". The header keeps "Loot", not the
  // "text" inside the details.
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "general":{"json Line Number":"2",
               "eventType":"Combat Treasure",
               "eventID":"1",
               "xy":[-1,-1],
               "control":{
                  "facing":"Any/All Side(s)"
               },
               "text":"Loot"
            },
            "particular":{
               "money":{
                  "coins":[5,0,0,0,0,0,0,0,0,0],
                  "gems":[],
                  "jewels":[]
               },
               "items":[
                  {
                     "key":"1",
                     "itemID":"none",
                     "ready":"0",
                     "quantity":"0",
                     "identified":"0",
                     "charges":"0",
                     "cursed":"0",
                     "paid":"0"
                  },
                  {
                     "key":"3",
                     "itemID":"Dagger",
                     "ready":"0",
                     "quantity":"2",
                     "identified":"0",
                     "charges":"0",
                     "cursed":"0",
                     "paid":"0"
                  },
                  {
                     "key":"5",
                     "itemID":"",
                     "ready":"0",
                     "quantity":"1",
                     "identified":"0",
                     "charges":"0",
                     "cursed":"0",
                     "paid":"0"
                  }
               ]
            }
         })~"));
  std::string expectedErrors;
  for (const char* key : {"gems", "jewelry", "item_1_quantity", "item_2", "item_4", "item_6", "item_7", "item_8"}) {
    expectedErrors += report(std::string("Cannot find data named ") + key, 3);
  }
  EXPECT_EQ(run.errors, expectedErrors);
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test
