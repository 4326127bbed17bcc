/*
 * Converts one Give Treasure event and compares the whole level text, which fixes the layout of
 * money and items together. The input mixes filled, empty, "none" and absent slots, so the result
 * shows which of them become items.
 */
#include <gtest/gtest.h>

#include "events/EventTestSupport.hpp"

namespace zorv::test {
namespace {

// Give Treasure reads quietly, skips empty and "none" slots and takes its picture from "details".
TEST(GiveTreasure, QuietSlotsIdentifiedAndPictureFromDetails) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, R"~({"events":[
 {"id":"2","type":"Give Treasure","trigger":"always","picture":"header.png",
  "details":{"gems":"3","jewelry":"0","item_1":"Long Sword","item_1_quantity":"1","item_3":"none",
   "item_4":"Potion","item_2":"","items_are_identified":"1"}}
]})~");
  // The count of 3 gems becomes three lines of value 1, and 0 jewelry an empty array. Items keep
  // their slot number as key, so skipping slots 2 and 3 leaves keys 1 and 4. Slot 4 has no
  // quantity and gets 0, and the single identified flag applies to both items. The picture beside
  // the trigger does not reach "general".
  EXPECT_EQ(run.output, levelFile(R"~(
         {
            "general":{"json Line Number":"2",
               "eventType":"Give Treasure",
               "eventID":"2",
               "xy":[-1,-1],
               "control":{
                  "facing":"Any/All Side(s)"
               }
            },
            "particular":{
               "money":{
                  "gems":[
                     {"id":"0","value":"1"},
                     {"id":"1","value":"1"},
                     {"id":"2","value":"1"}
                  ],
                  "jewels":[]
               },
               "silentGiveToActiveChar":"false",
               "items":[
                  {
                     "key":"1",
                     "itemID":"Long Sword",
                     "ready":"0",
                     "quantity":"1",
                     "identified":"1",
                     "charges":"0",
                     "cursed":"0",
                     "paid":"0"
                  },
                  {
                     "key":"4",
                     "itemID":"Potion",
                     "ready":"0",
                     "quantity":"0",
                     "identified":"1",
                     "charges":"0",
                     "cursed":"0",
                     "paid":"0"
                  }
               ]
            }
         })~"));
  // Slot 4 has no quantity key and later slots are absent altogether, yet nothing may be reported.
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test
