/*
 * Checks where a Camp event takes its picture and text from: its details or the event object
 * around them. One context serves all three runs, so the art map knows both pictures throughout
 * and a dropped picture can't be blamed on a failed lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(CampTest, PictureComesOnlyFromDetails) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Tent", "tent.png"}, {"Old", "old.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Camp", "\"force_backup_one_step\":\"true\",\"text\":\"Rest here\",\"picture\":\"Tent\"",
                         ",\"picture\":\"Old\""));
  EXPECT_EQ(run.output, levelFile(element("Camp", "," + smallPicture1("tent.png") + textMember("text", "Rest here"),
                                          members({"\"forceExit\":\"true\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Without a picture in "details" the event object's own is dropped, and silently.
  run = runLevelEvents(ctx, oneEventLevel("Camp", "\"force_backup_one_step\":\"false\",\"text\":\"\"",
                                          ",\"picture\":\"Old\",\"text\":\"Header\""));
  // An empty text in the details counts as given: no text member is written, and "Header" does not
  // step in.
  EXPECT_EQ(run.output, levelFile(element("Camp", "", members({"\"forceExit\":\"false\""}))));
  EXPECT_EQ(run.errors, "");

  // With the text key absent instead of empty, "Header" is used and the absence is reported. The
  // absent picture is not reported, unlike in Add NPC.
  run = runLevelEvents(ctx, oneEventLevel("Camp", "", ",\"text\":\"Header\""));
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("text", 3));
  EXPECT_EQ(run.output, levelFile(element("Camp", textMember("text", "Header"), members({"\"forceExit\":\"false\""}))));
}

}  // namespace
}  // namespace zorv::test::eventsA
