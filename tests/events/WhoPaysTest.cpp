/*
 * Converts Who Pays events and checks how the success check, the two actions and the teleport keys
 * turn into the "particular" members. The check text selects the one money member that receives
 * the amount, and each action text decides whether a destination is written beside it. Missing
 * keys are reported up to the first key of the success destination and no further, which is why
 * several inputs here can be incomplete and still expect few reports or none.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(WhoPaysTest, WritesTeleportsOnlyForTeleportActions) {
  RunContext ctx;
  // The art map turns the picture name "Toll" into the file name toll.png expected in the output.
  ctx.design.artMap.rows = {{"Toll", "toll.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Who Pays",
                    "\"success_check\":\"sufficient gems\",\"success_amount\":\"50\",\"success_event\":\"7\","
                    "\"success_action\":\"teleport\",\"teleport_dest_event_execute\":\"true\",\"teleport_x\":\"3\","
                    "\"teleport_y\":\"4\",\"teleport_dest_facing\":\"south\",\"dest_level\":\"2\","
                    "\"fail_event\":\"8\",\"fail_action\":\"teleport\",\"teleport_event_execute\":\"false\","
                    "\"text\":\"Pay the toll\",\"fail_text\":\"Begone\",\"success_text\":\"Pass\","
                    "\"picture\":\"Toll\""));
  // Both destinations come from the same level, position and facing keys: level 2 at 3,4 facing
  // South. They differ in the execute flag, which has a key for each side. No entry point is
  // given, so it is written as -1. The moneyType stays Platinum although the 50 went to gems.
  EXPECT_EQ(run.output,
            levelFile(element(
                "Who Pays",
                picture1("toll.png") + generalMember("text", "Pay the toll") + generalMember("text2", "Pass") +
                    generalMember("text3", "Begone"),
                lines(5, {"\"possible\":\"true\",", "\"gems\":\"50\",", "\"jewels\":\"0\",", "\"platinum\":\"0\",",
                          "\"successChain\":\"7\",", "\"successAction\":\"Teleport\","}) +
                    "\n               " + destination("successTeleport", true, -1, 2, 3, 4, "South") + "," +
                    lines(5, {"\"failChain\":\"8\",", "\"failAction\":\"Teleport\","}) + "\n               " +
                    destination("failTeleport", false, -1, 2, 3, 4, "South") + "," +
                    lines(5, {"\"moneyType\":\"Platinum\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // "Teleport" with a capital T is no action, and no destination is written.
  run = runLevelEvents(ctx, oneEvent("Who Pays",
                                     "\"success_check\":\"impossible\",\"success_amount\":\"50\","
                                     "\"success_event\":\"0\",\"success_action\":\"Teleport\","
                                     "\"teleport_dest_event_execute\":\"false\",\"fail_action\":\"chain event\","
                                     "\"fail_event\":\"9\""));
  // With "impossible" the amount of 50 is dropped, so the three money members are 0. The fail side
  // is converted on its own and still chains to event 9.
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"possible\":\"false\",", "\"gems\":\"0\",", "\"jewels\":\"0\",", "\"platinum\":\"0\",",
                          "\"successChain\":\"0\",", "\"successAction\":\"No Action\",", "\"failChain\":\"9\",",
                          "\"failAction\":\"Chain Event\",", "\"moneyType\":\"Platinum\""}) +
                "\n            }");
  // The texts and the picture are missing from this input too, but reporting has already ended by
  // the time they are looked up.
  EXPECT_EQ(run.errors, "");
}

TEST(WhoPaysTest, AmountGoesWhereTheCheckSays) {
  struct Case {
    const char* check;
    const char* possible;
    const char* gems;
    const char* jewels;
    const char* platinum;
  };
  // Just the exact text "impossible" clears the possible flag. An unknown text, such as
  // "sufficient Gems" with a capital G, or an empty one leaves the event possible but puts the 25
  // nowhere.
  const Case cases[] = {
      {"sufficient gems", "true", "25", "0", "0"},
      {"sufficient jewelry", "true", "0", "25", "0"},
      {"sufficient platinum", "true", "0", "0", "25"},
      {"impossible", "false", "0", "0", "0"},
      {"sufficient Gems", "true", "0", "0", "0"},
      {"", "true", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Who Pays", quoted("success_check", c.check) +
                                                                ",\"success_amount\":\"25\""));
    // The four members are matched as one block of adjacent lines, so an amount that also landed
    // in a second member would fail the case.
    EXPECT_TRUE(contains(run.output, lines(5, {"\"possible\":\"" + std::string(c.possible) + "\",",
                                               "\"gems\":\"" + std::string(c.gems) + "\",",
                                               "\"jewels\":\"" + std::string(c.jewels) + "\",",
                                               "\"platinum\":\"" + std::string(c.platinum) + "\","})))
        << c.check;
  }
}

TEST(WhoPaysTest, ReportsMissingKeysUntilTheSuccessDestination) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEvent("Who Pays", ""));
  // The list ends at teleport_dest_event_execute although the input has no fail action, text or
  // picture either. The success destination is looked up even when no action asks for a teleport.
  EXPECT_EQ(run.errors, missing({"success_check", "success_amount", "success_event", "success_action",
                                 "teleport_dest_event_execute"}));
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test::eventsB
