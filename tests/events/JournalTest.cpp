/*
 * Checks that a Journal event comes out as "Add To Journal" with its entry number, and that an
 * empty event is both reported and still written.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(JournalTest, IsWrittenAsAddToJournal) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Journal", "\"journalEntry\":\"7\""));
  EXPECT_EQ(run.output, levelFile(element("Add To Journal", "", members({"\"journalEntry\":\"7\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  run = runLevelEvents(ctx, oneEventLevel("Journal", ""));
  EXPECT_EQ(run.errors, missing("journalEntry", 3));
  // A missing entry is written as 0 instead of dropping the element.
  EXPECT_EQ(run.output, levelFile(element("Add To Journal", "", members({"\"journalEntry\":\"0\""}))));
}

}  // namespace
}  // namespace zorv::test::eventsA
