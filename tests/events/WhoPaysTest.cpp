#include <gtest/gtest.h>

#include <array>
#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(WhoPaysTest, WritesTeleportsOnlyForTeleportActions) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Toll", "toll.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Who Pays",
                    "\"success_check\":\"sufficient gems\",\"success_amount\":\"50\",\"success_event\":\"7\","
                    "\"success_action\":\"teleport\",\"teleport_dest_event_execute\":\"true\",\"teleport_x\":\"3\","
                    "\"teleport_y\":\"4\",\"teleport_dest_facing\":\"south\",\"dest_level\":\"2\","
                    "\"fail_event\":\"8\",\"fail_action\":\"teleport\",\"teleport_event_execute\":\"false\","
                    "\"text\":\"Pay the toll\",\"fail_text\":\"Begone\",\"success_text\":\"Pass\","
                    "\"picture\":\"Toll\""));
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
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" +
                lines(5, {"\"possible\":\"false\",", "\"gems\":\"0\",", "\"jewels\":\"0\",", "\"platinum\":\"0\",",
                          "\"successChain\":\"0\",", "\"successAction\":\"No Action\",", "\"failChain\":\"9\",",
                          "\"failAction\":\"Chain Event\",", "\"moneyType\":\"Platinum\""}) +
                "\n            }");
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
  EXPECT_EQ(run.errors, missing({"success_check", "success_amount", "success_event", "success_action",
                                 "teleport_dest_event_execute"}));
  EXPECT_TARGET_DIALECT(run.output);
}

// The sixteen check flags in their written order.
constexpr std::array<const char*, 16> kCheckMembers = {
    "alwaysSucceeds", "alwaysFails", "checkStr", "checkInt", "checkWis", "checkDex", "cedckCon", "checkCha",
    "checkPP",        "checkOL",     "checkFT",  "checkMS",  "checkHS",  "checkHN",  "checkCW",  "checkRL"};

std::string checkFlags(int set) {
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += "\n               \"" + std::string(kCheckMembers[static_cast<size_t>(i)]) + "\":\"" +
            (i == set ? "true" : "false") + "\",";
  }
  return text;
}

TEST(WhoTriesTest, WritesEveryMemberAndBothTransfers) {
  RunContext ctx;
  ctx.level.currentLevelIndex = 4;
  ctx.design.artMap.rows = {{"Wall", "wall.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEvent("Who Tries",
                    "\"check_operation\":\"compare constitution\",\"check_value\":\"3\","
                    "\"num_attempts_allowed\":\"2\",\"success_event\":\"11\",\"success_action\":\"teleport\","
                    "\"teleport_dest_event_execute\":\"true\",\"dest_entry_point\":\"1\",\"dest_level\":\"2\","
                    "\"teleport_x\":\"5\",\"teleport_y\":\"6\",\"teleport_dest_facing\":\"west\","
                    "\"fail_action\":\"chain event\",\"fail_event\":\"12\",\"text\":\"Climb?\","
                    "\"success_text\":\"Up you go\",\"fail_text\":\"You slip\",\"picture\":\"Wall\""));
  EXPECT_EQ(run.output,
            levelFile(element(
                "Who Tries",
                picture1("wall.png") + generalMember("text", "Climb?") + generalMember("text2", "Up you go") +
                    generalMember("text3", "You slip"),
                lines(5, {"\"alwaysSucceeds\":\"false\",", "\"alwaysFails\":\"false\",", "\"checkStr\":\"false\",",
                          "\"checkInt\":\"false\",", "\"checkWis\":\"false\",", "\"checkDex\":\"false\",",
                          "\"cedckCon\":\"true\",", "\"checkCha\":\"false\",", "\"checkPP\":\"false\",",
                          "\"checkOL\":\"false\",", "\"checkFT\":\"false\",", "\"checkMS\":\"false\",",
                          "\"checkHS\":\"false\",", "\"checkHN\":\"false\",", "\"checkCW\":\"false\",",
                          "\"checkRL\":\"false\",", "\"strBonus\":\"3\",", "\"compareToDie\":\"true\",",
                          "\"dieSides\":\"12\",", "\"numberOfTries\":\"2\",", "\"successAction\":\"Teleport\",",
                          "\"successChain\":\"11\",", "\"failAction\":\"Chain Event\",", "\"failChain\":\"12\","}) +
                    "\n               " + destination("successTransfer", true, 1, 2, 5, 6, "West") +
                    ",\n               " +
                    // Never read: nowhere on the current level.
                    destination("failTransfer", false, -1, 5, 0, 0, "Unchanged"))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // After a teleport destination nothing more is reported, however much is missing.
  run = runLevelEvents(ctx, oneEvent("Who Tries",
                                     "\"check_operation\":\"always fail\",\"check_value\":\"0\","
                                     "\"num_attempts_allowed\":\"1\",\"success_event\":\"0\","
                                     "\"success_action\":\"teleport\""));
  EXPECT_EQ(run.errors, missing({"teleport_dest_event_execute"}));
}

TEST(WhoTriesTest, EachCheckTextSetsItsOneFlag) {
  const char* texts[] = {"always succeed",
                         "always fail",
                         "compare strength",
                         "compare intelligence",
                         "compare wisdom",
                         "compare dexterity",
                         "compare constitution",
                         "compare charisma",
                         "compare thief pick pocket",
                         "compare thief open lock",
                         "compare thief find remove trap",
                         "compare thief move silently",
                         "compare thief hide in shadow",
                         "compare thief hear noise",
                         "compare thief climb wall",
                         "compare thief read language"};
  for (int i = 0; i < 16; ++i) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Who Tries", quoted("check_operation", texts[i])));
    EXPECT_TRUE(contains(run.output, "\"particular\":{" + checkFlags(i) + "\n               \"strBonus\""))
        << texts[i];
    EXPECT_FALSE(contains(run.errors, "WHO TRIES")) << texts[i];
  }
}

TEST(WhoTriesTest, UnknownOrMissingCheckAndByteWrapping) {
  RunContext ctx;
  ctx.level.currentLevelIndex = 0;
  EventRun run = runLevelEvents(ctx, oneEvent("Who Tries", ""));
  EXPECT_EQ(run.errors, missing({"check_operation"}) + report("Cannot determine WHO TRIES operation", 3) +
                            missing({"check_value", "num_attempts_allowed", "success_event", "success_action",
                                     "fail_action", "fail_event", "text", "success_text", "fail_text", "picture"}));
  EXPECT_EQ(particularOf(run.output),
            "\"particular\":{" + checkFlags(-1) +
                lines(5, {"\"strBonus\":\"0\",", "\"compareToDie\":\"true\",", "\"dieSides\":\"12\",",
                          "\"numberOfTries\":\"0\",", "\"successAction\":\"No Action\",", "\"successChain\":\"0\",",
                          "\"failAction\":\"No Action\",", "\"failChain\":\"0\","}) +
                "\n               " + destination("successTransfer", false, -1, 1, 0, 0, "Unchanged") +
                ",\n               " + destination("failTransfer", false, -1, 1, 0, 0, "Unchanged") +
                "\n            }");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEvent("Who Tries", "\"check_operation\":\"Compare strength\""));
  EXPECT_TRUE(contains(run.errors, report("Cannot determine WHO TRIES operation", 3)));
  EXPECT_TRUE(contains(run.output, checkFlags(-1)));

  struct Case {
    const char* value;
    const char* written;
  };
  const Case cases[] = {{"300", "44"}, {"-1", "255"}, {"255", "255"}, {"256", "0"}};
  for (const Case& c : cases) {
    run = runLevelEvents(ctx, oneEvent("Who Tries", quoted("check_value", c.value)));
    EXPECT_TRUE(contains(run.output, quoted("strBonus", c.written) + ",")) << c.value;
  }
}

TEST(WhoTriesTest, ActionTextsOfBothSides) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {{"teleport", "Teleport"},       {"Teleport", "No Action"},  {"no action", "No Action"},
                        {"chain event", "Chain Event"}, {"chain Event", "No Action"}, {"backup one step", "No Action"}};
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, oneEvent("Who Tries", quoted("success_action", c.text) + "," + quoted("fail_action", c.text)));
    EXPECT_TRUE(contains(run.output, quoted("successAction", c.written))) << c.text;
    EXPECT_TRUE(contains(run.output, quoted("failAction", c.written))) << c.text;
  }
}

}  // namespace
}  // namespace zorv::test::eventsB
