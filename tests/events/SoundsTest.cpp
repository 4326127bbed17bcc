/*
 * Checks how a Sounds event turns its numbered slots into one list of names. The three runs share
 * one RunContext and each overwrites run, so the output and errors of a run have to be checked
 * before the next one starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

TEST(SoundsTest, PresentSlotsInOrderAndMissingOnesReported) {
  RunContext ctx;
  // The input names slot 3 before slot 1, so wind.wav coming first shows that the slot number sets
  // the order, not the position of the key.
  EventRun run = runLevelEvents(ctx, oneEvent("Sounds", "\"sound_03\":\"drip.wav\",\"sound_01\":\"wind.wav\""));
  EXPECT_EQ(run.output, levelFile(element("Sounds", "",
                                          lines(5, {"\"sounds\":["}) +
                                              lines(6, {"\"wind.wav\",", "\"drip.wav\""}) + lines(5, {"]"}))));
  EXPECT_EQ(run.errors, missing({"sound_02", "sound_04", "sound_05", "sound_06", "sound_07", "sound_08", "sound_09",
                                 "sound_10"}));
  EXPECT_TARGET_DIALECT(run.output);

  // An empty slot is an empty name; all ten slots fit.
  run = runLevelEvents(ctx, oneEvent("Sounds",
                                     "\"sound_01\":\"a\",\"sound_02\":\"\",\"sound_03\":\"c\",\"sound_04\":\"d\","
                                     "\"sound_05\":\"e\",\"sound_06\":\"f\",\"sound_07\":\"g\",\"sound_08\":\"h\","
                                     "\"sound_09\":\"i\",\"sound_10\":\"j\",\"sound_11\":\"k\""));
  EXPECT_TRUE(contains(run.output, lines(6, {"\"a\",", "\"\",", "\"c\","})));
  EXPECT_TRUE(contains(run.output, lines(6, {"\"j\""}) + lines(5, {"]"})));
  EXPECT_FALSE(contains(run.output, "\"k\""));
  EXPECT_EQ(run.errors, "");

  // A slot name needs its two digits: sound_1 matches no slot, so the list is written as an empty
  // pair of brackets.
  run = runLevelEvents(ctx, oneEvent("Sounds", "\"sound_1\":\"a\""));
  EXPECT_TRUE(contains(run.output, "\"particular\":{\n               \"sounds\":[]\n            }"));
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test::eventsB
