/*
 * Checks the two event types that hold tavern tales. A Tavern event is written with its flags,
 * chains, tales and drinks, and each tale or drink keeps the number of its slot less one. A Tavern
 * Tales event has only tales and numbers them by their position among the keys present. The same
 * gap in the input therefore gives different indexes in the two types, and a change to one must
 * not be carried over to the other.
 */
#include <gtest/gtest.h>

#include "events/ServiceEventFixture.hpp"
#include "events/Tavern.hpp"

namespace zorv::test::services {
namespace {

TEST(TavernTest, WritesTalesAndDrinksBySlot) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Barkeep", "barkeep.png"}};
  EventRun run = runLevelEvents(ctx,
      "{\"events\":[\n"
      "{\"id\":\"11\",\"type\":\"Tavern\",\"trigger\":\"always\",\n"
      "\"details\":{\"force_backup_one_step\":\"true\",\"allow_fights\":\"true\",\"allow_drinks\":\"1\",\n"
      "\"chain_event_fight\":\"21\",\"chain_event_drunk\":\"22\",\"chain_event_drunk_trigger_points\":\"15\",\n"
      "\"picture\":\"Barkeep\",\"tale_order\":\"in order\",\"text\":\"A smoky room\",\n"
      "\"tale_1\":\"Dragons in the hills\",\"tale_3\":\"Gold in the river\",\"tale_4\":\"\",\n"
      "\"drink_1_name\":\"Ale\",\"drink_1_points\":\"3\",\"drink_2_name\":\"Water\",\"drink_3_points\":\"9\"}}\n"
      "]}");

  // Tale 3 keeps index 2 although it is the second one written, and the empty tale 4 is left out.
  // Water gets 0 points as its default. The force_backup_one_step key ends up as forceExit, while
  // inflation, barkeep and eachTaleOnlyOnce have no key in the input and get fixed values.
  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Tavern\","
      "\n               \"eventID\":\"11\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl + "," + smallPicture1("barkeep.png") + "," +
      "\n               \"text\":\"A smoky room\""
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"forceExit\":\"true\","
      "\n               \"inflation\":\"0\","
      "\n               \"barkeep\":\"0\","
      "\n               \"allowFights\":\"true\","
      "\n               \"allowDrinks\":\"true\","
      "\n               \"fightChain\":\"21\","
      "\n               \"drinkChain\":\"22\","
      "\n               \"drinkPointTrigger\":\"15\","
      "\n               \"taleOrder\":\"In Order\","
      "\n               \"eachTaleOnlyOnce\":\"false\","
      "\n               \"tales\":["
      "\n                  {\"index\":\"0\",\"count\":\"0\",\"text\":\"Dragons in the hills\"},"
      "\n                  {\"index\":\"2\",\"count\":\"0\",\"text\":\"Gold in the river\"}"
      "\n               ],"
      "\n               \"drinks\":["
      "\n                  {\"index\":\"0\",\"points\":\"3\",\"name\":\"Ale\"},"
      "\n                  {\"index\":\"1\",\"points\":\"0\",\"name\":\"Water\"}"
      "\n               ]"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  // The absent tale and drink slots are not reported, so gaps in them are normal input.
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

// The comparison is exact, including case: the output's own spelling In Order, read as input,
// gives Random. An empty or absent key gives Random too, so there is no separate result for an
// unknown order.
TEST(TavernTest, TaleOrderIsInOrderOnlyForTheExactPhrase) {
  struct Case {
    const char* details;
    const char* taleOrder;
  };
  const Case cases[] = {
      {"\"tale_order\":\"in order\"", "In Order"},
      {"\"tale_order\":\"random\"", "Random"},
      {"\"tale_order\":\"In Order\"", "Random"},
      {"\"tale_order\":\"\"", "Random"},
      {"\"text\":\"no order given\"", "Random"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEventLevel("Tavern", c.details));
    // The closing quote and comma are part of the search, so the whole value has to match and not
    // just its beginning.
    EXPECT_TRUE(contains(run.output, std::string("\"taleOrder\":\"") + c.taleOrder + "\","));
  }
}

// Nine keys are looked up with reports, in the order joined here, and text is the last of them.
// Tales and drinks are looked up after that without reports, so the errors end with text although
// nearly all of their slots are absent as well.
TEST(TavernTest, ReportsMissingKeysUpToTheText) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Tavern", "\"drink_2_points\":\"4\""));
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("allow_fights", 3) +
                            missing("allow_drinks", 3) + missing("chain_event_fight", 3) +
                            missing("chain_event_drunk", 3) + missing("chain_event_drunk_trigger_points", 3) +
                            missing("picture", 3) + missing("tale_order", 3) + missing("text", 3));
  // Points without a name make no drink.
  EXPECT_TRUE(contains(run.output,
                       "\"eachTaleOnlyOnce\":\"false\","
                       "\n               \"tales\":[],"
                       "\n               \"drinks\":[]"
                       "\n            }"));
}

// The three events cover an empty tale, an absent tale and no tales at all. Each takes two lines
// of the input, so their line numbers are 2, 4 and 6. In the first event Third is at position 2
// because the empty tale 2 is counted; in the second it moves up to 1. A Tavern event would give
// tale 3 the index 2 in both cases.
TEST(TavernTalesTest, NumbersTalesByListPosition) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx,
      "{\"events\":[\n"
      "{\"id\":\"12\",\"type\":\"Tavern Tales\",\"trigger\":\"always\",\n"
      "\"details\":{\"tale_1\":\"First\",\"tale_2\":\"\",\"tale_3\":\"Third\"}},\n"
      "{\"id\":\"13\",\"type\":\"Tavern Tales\",\"trigger\":\"always\",\n"
      "\"details\":{\"tale_1\":\"First\",\"tale_3\":\"Third\"}},\n"
      "{\"id\":\"14\",\"type\":\"Tavern Tales\",\"trigger\":\"always\",\n"
      "\"details\":{}}\n"
      "]}");

  // The empty tale 2 of the first event keeps its position; the absent tale 2 of the second
  // takes none.
  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Tavern Tales\","
      "\n               \"eventID\":\"12\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"tales\":["
      "\n                  {\"index\":\"0\",\"count\":\"0\",\"tale\":\"First\",\"flags\":[]},"
      "\n                  {\"index\":\"2\",\"count\":\"0\",\"tale\":\"Third\",\"flags\":[]}"
      "\n               ],"
      "\n               \"flags\":[]"
      "\n            }"
      "\n         },"
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"4\","
      "\n               \"eventType\":\"Tavern Tales\","
      "\n               \"eventID\":\"13\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"tales\":["
      "\n                  {\"index\":\"0\",\"count\":\"0\",\"tale\":\"First\",\"flags\":[]},"
      "\n                  {\"index\":\"1\",\"count\":\"0\",\"tale\":\"Third\",\"flags\":[]}"
      "\n               ],"
      "\n               \"flags\":[]"
      "\n            }"
      "\n         },"
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"6\","
      "\n               \"eventType\":\"Tavern Tales\","
      "\n               \"eventID\":\"14\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl +
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"tales\":[],"
      "\n               \"flags\":[]"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  // Even the event with empty details causes no report: for this type no tale is required.
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test::services
