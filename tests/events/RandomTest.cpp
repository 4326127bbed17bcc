/*
 * Checks how the repeated "possibleChain" keys of a "Random" event are filtered, converted and
 * limited in number. The first test mixes usable and unusable entries and then tries empty
 * details; the second supplies more entries than can be written.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(RandomEventTest, EachSlotTakesTheNextPossibleChain) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Random",
                                                   "\n\"possibleChain\":{\"chain\":\"7\",\"chance\":\"25\"},"
                                                   "\n\"possibleChain\":{\"chain\":\"8\",\"chance\":\"0\"},"
                                                   "\n\"possibleChain\":{\"chain\":\"0\",\"chance\":\"50\"},"
                                                   "\n\"other\":\"x\","
                                                   "\n\"possibleChain\":{\"chain\":\"-1\",\"chance\":\"300\"},"
                                                   "\n\"possibleChain\":{\"chance\":\"10\"},"
                                                   "\n\"possibleChain\":\"12\","
                                                   "\n\"possibleChain\":{\"chain\":\"9\",\"chance\":\"75\"}"));
  // Three entries survive, in input order. Those with chain 0, chance 0, no chain or a plain value
  // instead of an object are skipped without a report. The chance keeps its low 8 bits, so 300 -
  // 256 = 44.
  EXPECT_EQ(run.output,
            levelFile(element("Random Event", "",
                              members({"\"possibleChain\":{\"chain\":\"7\",\"chance\":\"25\"}",
                                       "\"possibleChain\":{\"chain\":\"4294967295\",\"chance\":\"44\"}",
                                       "\"possibleChain\":{\"chain\":\"9\",\"chance\":\"75\"}"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Random", ""));
  // Having no chains at all is valid: the element has no members and nothing is reported.
  EXPECT_EQ(run.output, levelFile(element("Random Event", "", "")));
  EXPECT_EQ(run.errors, "");
}

TEST(RandomEventTest, FourteenSlotsAtMost) {
  std::string details;
  for (int i = 1; i <= 16; ++i) {
    if (i > 1) details += ",";
    // Chain and chance are never 0, so no entry is skipped and only the limit can drop any.
    details += "\"possibleChain\":{\"chain\":\"" + std::to_string(i) + "\",\"chance\":\"5\"}";
  }
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Random", details));
  EXPECT_EQ(occurrences(run.output, "\"possibleChain\":{"), 14u);
  // The line break directly after the brace shows that entry 14 is the last, as no comma follows
  // it.
  EXPECT_TRUE(contains(run.output, "\"possibleChain\":{\"chain\":\"14\",\"chance\":\"5\"}\n"));
  EXPECT_FALSE(contains(run.output, "\"chain\":\"15\""));
}

}  // namespace
}  // namespace zorv::test::eventsA
