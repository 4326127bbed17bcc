/*
 * Runs levels holding one Gain Experience event through the conversion and compares the output and
 * the reports. One full event fixes the layout, an empty one shows the defaults and which missing
 * key is reported, and a table covers the phrases that choose who receives the experience. All
 * runs share one context, whose art map was filled at the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(GainExperienceTest, WritesChanceAlwaysAndSoundWhenSet) {
  RunContext ctx;
  // The event names its picture by the key "Gold", and the output must hold the file name from
  // this row.
  ctx.design.artMap.rows = {{"Gold", "gold.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Gain Experience",
                         "\"experience_given\":\"250\",\"sound\":\"fanfare.wav\","
                         "\"experience_given_to\":\"percent chance per party member\",\"picture\":\"Gold\","
                         "\"text\":\"Well done\""));
  EXPECT_EQ(run.output,
            levelFile(element("Gain Experience", "," + smallPicture1("gold.png") + textMember("text", "Well done"),
                              members({"\"experience\":\"250\"", "\"sound\":\"fanfare.wav\"", "\"chance\":\"100\"",
                                       "\"who\":\"Chance on each Char\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Only the experience is read before the reports are turned off.
  run = runLevelEvents(ctx, oneEventLevel("Gain Experience", ""));
  // The 3 is the input line on which oneEventLevel places the details.
  EXPECT_EQ(run.errors, missing("experience_given", 3));
  // Experience and chance are written even when the input lacks them, as 0 and 100, while an
  // absent sound leaves no member at all.
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"experience\":\"0\"", "\"chance\":\"100\"", "\"who\":\"None\""}) + "\n            }");

  struct Case {
    const char* phrase;
    const char* who;
  };
  // Phrases match by exact case, so "Entire party" falls back to "None" just as an unknown phrase
  // would.
  const Case cases[] = {{"entire party", "Entire Party"},
                        {"active party member", "Active Char"},
                        {"random party member", "One Char at Random"},
                        {"Entire party", "None"},
                        {"Entire Party", "None"}};
  for (const Case& c : cases) {
    run = runLevelEvents(ctx, oneEventLevel("Gain Experience", std::string("\"experience_given_to\":\"") + c.phrase + "\""));
    // The closing line break in the pattern also proves that "who" is the last member, since a
    // following one would put a comma there.
    EXPECT_TRUE(contains(run.output, std::string("\"who\":\"") + c.who + "\"\n")) << c.phrase;
  }
}

}  // namespace
}  // namespace zorv::test::eventsA
