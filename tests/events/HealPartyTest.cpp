/*
 * Checks how a HealParty event is turned into level file text and error reports. One full event is
 * compared as a whole, a table then covers defaults and odd values of the two inner objects, and
 * an empty event shows which keys are reported. One RunContext serves the runs in turn, while
 * output and errors are compared afresh after each.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(HealPartyTest, InnerObjectsStandOnOneLine) {
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("HealParty",
                         "\"healHP\":\"true\",\"healDrain\":\"false\",\"healCurse\":\"1\","
                         "\"affects\":{\"who\":\"Entire Party\",\"chance\":\"75\"},"
                         "\"adjustment\":{\"HP\":\"10\",\"adjustHP\":\"Set to Percent of Max\"}"));
  EXPECT_EQ(run.output, levelFile(element("Heal Party", "",
                                          members({"\"healHP\":\"true\"", "\"healDrain\":\"false\"",
                                                   "\"healCurse\":\"true\"",
                                                   "\"affects\":{\"who\":\"Entire Party\",\"chance\":\"75\"}",
                                                   "\"adjustment\":{\"HP\":\"10\",\"adjustHP\":\"Set to Percent of Max\"}"}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  struct Case {
    const char* details;
    const char* affects;
    const char* adjustment;
  };
  // Names match by exact case, so "entire party" falls back to "None" and "set to percent of max"
  // to "Add to Current". The chance keeps its low eight bits, 300 - 256 = 44, while HP keeps its
  // sign.
  const Case cases[] = {
      {"", "\"affects\":{\"who\":\"None\",\"chance\":\"0\"}", "\"adjustment\":{\"HP\":\"0\",\"adjustHP\":\"Add to Current\"}"},
      // The source holds the target's names; the design system's own phrases are not known here.
      {"\"affects\":{\"who\":\"entire party\",\"chance\":\"300\"},\"adjustment\":{\"HP\":\"-5\",\"adjustHP\":\"Add Percent of Max\"}",
       "\"affects\":{\"who\":\"None\",\"chance\":\"44\"}",
       "\"adjustment\":{\"HP\":\"-5\",\"adjustHP\":\"Add Percent of Max\"}"},
      {"\"affects\":{},\"adjustment\":{\"adjustHP\":\"set to percent of max\"}",
       "\"affects\":{\"who\":\"None\",\"chance\":\"0\"}", "\"adjustment\":{\"HP\":\"0\",\"adjustHP\":\"Add to Current\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    // The comma goes in only before non-empty details, since a trailing one would not be valid
    // JSON.
    run = runLevelEvents(ctx, oneEventLevel("HealParty", std::string("\"healHP\":\"0\",\"healDrain\":\"\",\"healCurse\":\"false\"") +
                                                             (*c.details ? "," : "") + c.details));
    EXPECT_EQ(particularOf(run.output),
              "\n            \"particular\":{" +
                  members({"\"healHP\":\"false\"", "\"healDrain\":\"false\"", "\"healCurse\":\"false\"", c.affects,
                           c.adjustment}) +
                  "\n            }");
    EXPECT_EQ(run.errors, "");
  }

  run = runLevelEvents(ctx, oneEventLevel("HealParty", ""));
  // The absent "affects" and "adjustment" go unreported; just the three flags are named, in the
  // order they are read.
  EXPECT_EQ(run.errors, missing("healHP", 3) + missing("healDrain", 3) + missing("healCurse", 3));
}

}  // namespace
}  // namespace zorv::test::eventsA
