/*
 * Checks how the five messages of a Text Statement event are joined into one text, with codes for
 * line ends and highlighting, and how its picture and distance are chosen. The message function
 * and kQuietTail together supply each key that would otherwise be reported, so a test can expect
 * empty errors and look at one thing alone. The last test leaves all keys out and fixes the order
 * of the reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsBFixture.hpp"

namespace zorv::test::eventsB {
namespace {

// Message keys of a text statement: text, hit return and highlight of message n.
std::string message(int n, const char* text, bool hitReturn, bool highlight) {
  // For n = 2 the keys start with message_2_. The text goes into the JSON as it is, so it must not
  // hold quotes or backslashes that need escaping. The result ends with a comma: calls can be
  // chained, but another key has to follow the last one.
  const std::string key = "message_" + std::to_string(n) + "_";
  return "\"" + key + "text\":\"" + text + "\",\"" + key + "hit_return\":\"" + (hitReturn ? "true" : "false") +
         "\",\"" + key + "highlight\":\"" + (highlight ? "true" : "false") + "\",";
}

// Ends the details without a comma, so it has to come last. Both keys are present and close is a
// known distance, which keeps the errors empty.
const std::string kQuietTail = "\"force_backup_one_step\":\"0\",\"picture_distance\":\"close\"";

TEST(TextStatementTest, JoinsMessagesWithCodesAndTakesThePictureFromDetails) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Sign", "sign.png"}, {"Old", "old.png"}};
  // The codes are a slash and a letter, not escapes. Hello has its hit return set and gives
  // Hello/n; World is highlighted and gives /bWorld. The picture in the details takes the place of
  // the event object's.
  EventRun run = runLevelEvents(
      ctx, oneEvent("Text Statement",
                    message(1, "Hello", true, false) + message(2, "World", false, true) + message(3, "", false, false) +
                        message(4, "", false, false) + message(5, "", false, false) +
                        "\"force_backup_one_step\":\"true\",\"picture_distance\":\"far away\",\"picture\":\"Sign\"",
                    ",\"picture\":\"Old\""));
  // The flags of the messages live on only in the codes: waitForReturn and highLightText are
  // written as false although message 1 has a hit return and message 2 a highlight.
  EXPECT_EQ(run.output,
            levelFile(element("Text Statement", picture1("sign.png") + generalMember("text", "Hello/n/bWorld"),
                              lines(5, {"\"waitForReturn\":\"false\",", "\"forceBackup\":\"true\",",
                                        "\"highLightText\":\"false\",", "\"distance\":\"Far Away\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);

  // No picture in "details": the event object's is dropped all the same.
  run = runLevelEvents(ctx, oneEvent("Text Statement",
                                     message(1, "Hi", false, false) + message(2, "", false, false) +
                                         message(3, "", false, false) + message(4, "", false, false) +
                                         message(5, "", false, false) + kQuietTail,
                                     ",\"picture\":\"Old\""));
  EXPECT_EQ(run.output, levelFile(element("Text Statement", generalMember("text", "Hi"),
                                          lines(5, {"\"waitForReturn\":\"false\",", "\"forceBackup\":\"false\",",
                                                    "\"highLightText\":\"false\",", "\"distance\":\"Up Close\""}))));
  EXPECT_EQ(run.errors, "");
}

TEST(TextStatementTest, MessageCodes) {
  struct Case {
    std::string messages;  // the five messages' keys
    std::string eventKeys;
    const char* text;  // the written "text", or nullptr for none
  };
  // A highlight code is written only where the state changes, and the hit return code comes after
  // its message. In the second case A opens with /b, B and C add nothing, C ends with /n, and D
  // switches back with /w.
  const Case cases[] = {
      // A first highlighted message starts with "/b".
      {message(1, "A", false, true) + message(2, "", false, false) + message(3, "", false, false) +
           message(4, "", false, false) + message(5, "", false, false),
       "", "/bA"},
      // Three highlighted in a row share one "/b"; a plain one after them gets "/w".
      {message(1, "A", false, true) + message(2, "B", false, true) + message(3, "C", true, true) +
           message(4, "D", false, false) + message(5, "", false, false),
       "", "/bABC/n/wD"},
      // An empty message leaves no code, even with its flags set.
      {message(1, "A", false, false) + message(2, "", true, true) + message(3, "C", true, false) +
           message(4, "", false, false) + message(5, "E", true, false),
       "", "AC/nE/n"},
      // The event object's own text comes first, without a separator.
      {message(1, "", false, false) + message(2, "Two", false, false) + message(3, "", false, false) +
           message(4, "", false, false) + message(5, "Five", false, true),
       ",\"text\":\"Intro.\"", "Intro.Two/bFive"},
      // All messages empty: no text at all.
      {message(1, "", true, true) + message(2, "", false, false) + message(3, "", false, false) +
           message(4, "", false, false) + message(5, "", false, false),
       "", nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEvent("Text Statement", c.messages + kQuietTail, c.eventKeys));
    if (c.text) {
      // The search runs on to the end of the general object, so it also shows that text is its
      // last member.
      EXPECT_TRUE(contains(run.output, generalMember("text", c.text) + "\n            },")) << i << run.output;
    } else {
      // The member has to be missing altogether; an empty text would fail here.
      EXPECT_FALSE(contains(run.output, "\"text\"")) << i;
    }
    EXPECT_EQ(run.errors, "") << i;
  }
}

TEST(TextStatementTest, PictureDistances) {
  struct Case {
    const char* details;
    const char* distance;
    bool reported;
  };
  // The four accepted spellings are matched with their case, so Far Away and Nearby are refused as
  // input although they are the written forms. A refused value still gives a distance, Up Close,
  // along with the report.
  const Case cases[] = {
      {"\"picture_distance\":\"close\"", "Up Close", false},
      {"\"picture_distance\":\"nearby\"", "Nearby", false},
      {"\"picture_distance\":\"FarAway\"", "Far Away", false},
      {"\"picture_distance\":\"far away\"", "Far Away", false},
      {"\"picture_distance\":\"Far Away\"", "Up Close", true},
      {"\"picture_distance\":\"Nearby\"", "Up Close", true},
      {"\"picture_distance\":\"\"", "Up Close", true},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    EventRun run = runLevelEvents(
        ctx, oneEvent("Text Statement",
                      message(1, "", false, false) + message(2, "", false, false) + message(3, "", false, false) +
                          message(4, "", false, false) + message(5, "", false, false) +
                          "\"force_backup_one_step\":\"false\"," + c.details));
    // The distance is the last member, so a line break follows it and not a comma.
    EXPECT_TRUE(contains(run.output, quoted("distance", c.distance) + "\n")) << c.details;
    EXPECT_EQ(run.errors, c.reported ? report("Cannot determine Picture distance", 3) : "") << c.details;
  }
}

TEST(TextStatementTest, ReportsMissingKeysBeforeThePictureOnly) {
  RunContext ctx;
  // The reports come grouped by kind: all five texts, then the hit returns, then the highlights,
  // and not message by message. The absent picture is not among them.
  EventRun run = runLevelEvents(ctx, oneEvent("Text Statement", ""));
  // A missing distance is reported twice: as a missing key and as an unknown distance.
  EXPECT_EQ(run.errors,
            missing({"message_1_text", "message_2_text", "message_3_text", "message_4_text", "message_5_text",
                     "message_1_hit_return", "message_2_hit_return", "message_3_hit_return",
                     "message_4_hit_return", "message_5_hit_return", "message_1_highlight", "message_2_highlight",
                     "message_3_highlight", "message_4_highlight", "message_5_highlight", "force_backup_one_step",
                     "picture_distance"}) +
                report("Cannot determine Picture distance", 3));
  EXPECT_TARGET_DIALECT(run.output);
}

}  // namespace
}  // namespace zorv::test::eventsB
