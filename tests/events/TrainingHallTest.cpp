/*
 * Feeds Training Hall events through the level conversion and compares both the JSON written and
 * the missing-key reports. The first test mixes flag values with one absent key, and the second
 * leaves the details empty to show the defaults and the order of the reports.
 */
#include <gtest/gtest.h>

#include "events/ServiceEventFixture.hpp"

namespace zorv::test::services {
namespace {

TEST(TrainingHallTest, ListsTheClassesItTrains) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx,
      "{\"events\":[\n"
      "{\"id\":\"9\",\"type\":\"Training Hall\",\"trigger\":\"always\",\"picture\":\"Old Sign\",\n"
      "\"details\":{\"force_backup_one_step\":\"false\",\"cost\":\"250\",\"text\":\"Train here\",\"picture\":\"\",\n"
      "\"train_cleric\":\"false\",\"train_fighter\":\"0\",\"train_mage\":\"true\",\"train_paladin\":\"\",\n"
      "\"train_thief\":\"1\"}}\n"
      "]}");

  // The empty "picture" of the details drops the event's own picture.
  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Training Hall\","
      "\n               \"eventID\":\"9\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl + "," +
      "\n               \"text\":\"Train here\""
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"forceExit\":\"false\","
      "\n               \"cost\":\"250\","
      "\n               \"baseclasses\":["
      "\n                  {\"id\":\"mage\",\"minLevel\":\"0\",\"maxLevel\":\"999\",\"whatever\":\"\"},"
      "\n                  {\"id\":\"thief\",\"minLevel\":\"0\",\"maxLevel\":\"999\",\"whatever\":\"\"}"
      "\n               ]"
      "\n            }"
      "\n         }");
  // "true" and "1" put a class in the list; "false", "0", "" and the absent train_ranger leave it
  // out, so mage and thief remain.
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, missing("train_ranger", 3));
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(TrainingHallTest, EveryKeyIsReportedWhenMissing) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Training Hall", ""));
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("cost", 3) + missing("text", 3) +
                            missing("picture", 3) + missing("train_cleric", 3) + missing("train_fighter", 3) +
                            missing("train_mage", 3) + missing("train_paladin", 3) +
                            missing("train_ranger", 3) + missing("train_thief", 3));
  // A missing cost is written as 0, and with no class trained the list closes on its own line.
  EXPECT_TRUE(contains(run.output, "\"cost\":\"0\",\n               \"baseclasses\":[]"));
}

}  // namespace
}  // namespace zorv::test::services
