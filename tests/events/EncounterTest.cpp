/*
 * Builds Encounter events from key and value text, converts them and compares the level file and
 * the reports. The helpers produce the five keys of a numbered button as input and the nested
 * button object as expected output. The tests cover a complete event, the phrase tables, and
 * missing keys with and without the buttons filled in. Buttons that are not present are read like
 * the others but leave nothing in the output, so the reports and the button list have to be
 * checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

// Values stay as raw text so that a test can pass spellings such as "0", "1", "yes" or an empty
// string and see how the converter reads them as flags.
struct ButtonKeys {
  const char* action;
  const char* present;
  const char* allowClose;
  const char* allowOnlyClose;
  const char* label;
};

// The five keys of button n, in source form.
std::string buttonKeys(int n, const ButtonKeys& b) {
  // The prefix opens a quote that each key suffix closes: for n = 3 the first key becomes
  // "button_3_action".
  const std::string p = "\"button_" + std::to_string(n);
  return p + "_action\":\"" + b.action + "\"," + p + "_present\":\"" + b.present + "\"," + p +
         "_allow_close\":\"" + b.allowClose + "\"," + p + "_allow_only_close\":\"" + b.allowOnlyClose + "\"," +
         p + "_label\":\"" + b.label + "\"";
}

// Supplies all 25 button keys with "present" false, so that no button is written and none of their
// keys is reported as missing.
std::string absentButtons() {
  std::string keys;
  // Each group is preceded by a comma, so the result can follow other keys directly. A caller that
  // puts it first has to drop that comma.
  for (int n = 1; n <= 5; ++n) keys += "," + buttonKeys(n, {"no effect", "false", "false", "false", ""});
  return keys;
}

std::string buttonObject(std::initializer_list<std::string_view> items) {
  // The braces are indented 18 spaces, six levels of three, and the members go one level deeper,
  // hence 7.
  return "\n                  {" + members(items, 7) + "\n                  }";
}

TEST(EncounterTest, WritesEveryMemberAndOnlyThePresentButtonsInOrder) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Orcs", "orcs.png"}};
  // The "present" values of buttons 1 to 5 are "false", "true", "0", empty and "1", so just 2 and
  // 5 may appear. The "yes" of button 5 must also count as true.
  const std::string details =
      "\"picture_distance\":\"nearby\",\"monster_speed\":\"12\",\"action_if_range_zero\":\"decrease range\","
      "\"combat_event\":\"3\",\"talk_event\":\"4\",\"escape_event\":\"-1\",\"picture\":\"Orcs\","
      "\"text\":\"Orcs ahead\",\n" +
      buttonKeys(1, {"combat - no surprise", "false", "true", "true", "Fight"}) + ",\n" +
      buttonKeys(2, {"talk chain", "true", "true", "false", "Talk"}) + ",\n" +
      buttonKeys(3, {"no effect", "0", "true", "true", "Wait"}) + ",\n" +
      buttonKeys(4, {"decrease range", "", "false", "false", "Advance"}) + ",\n" +
      buttonKeys(5, {"escape if fast party else combat", "1", "0", "yes", "Flee"});
  // The event object has a text and a picture of its own, which the values in the details must
  // replace. "Old" has no row in the art map, yet no error is expected.
  EventRun run = runLevelEvents(ctx, oneEventLevel("Encounter", details, ",\"text\":\"Header\",\"picture\":\"Old\""));

  // Buttons are packed in source order without their numbers, so button 5 directly follows button
  // 2. Its "0" for allow_close gives "false" and its "yes" for allow_only_close gives "true".
  const std::string buttons =
      "\"encounterButtons\":[" +
      buttonObject({"\"label\":\"Talk\"", "\"present\":\"true\"", "\"allowedUpClose\":\"true\"",
                    "\"optionResult\":\"Talk\"", "\"chain\":\"0\"", "\"onlyUpClose\":\"false\""}) +
      "," +
      buttonObject({"\"label\":\"Flee\"", "\"present\":\"true\"", "\"allowedUpClose\":\"false\"",
                    "\"optionResult\":\"Escape if Fast Party, Else Combat\"", "\"chain\":\"0\"",
                    "\"onlyUpClose\":\"true\""}) +
      "\n               ]";
  // Chains are written as unsigned 32-bit numbers, so an escape_event of -1 comes out as
  // 4294967295, which is 2^32 - 1.
  const std::string expected = levelFile(element(
      "Encounter", "," + smallPicture1("orcs.png") + textMember("text", "Orcs ahead"),
      members({"\"distance\":\"Nearby\"", "\"monsterSpeed\":\"12\"", "\"zeroRangeResult\":\"Decrease Range\"",
               "\"combatChain\":\"3\"", "\"talkChain\":\"4\"", "\"escapeChain\":\"4294967295\"", buttons})));
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(EncounterTest, PhrasesMatchExactlyInLowerCase) {
  struct Case {
    const char* distancePhrase;
    const char* distance;
  };
  // Unlike the Damage event, this one takes "far away" in lower case. Another case or a doubled
  // space falls back to "Up Close".
  const Case distances[] = {
      {"close", "Up Close"}, {"nearby", "Nearby"},     {"far away", "Far Away"},
      {"Nearby", "Up Close"}, {"Far Away", "Up Close"}, {"far  away", "Up Close"},
  };
  for (const Case& c : distances) {
    RunContext ctx;
    EventRun run = runLevelEvents(ctx, oneEventLevel("Encounter", std::string("\"picture_distance\":\"") +
                                                                      c.distancePhrase + "\""));
    EXPECT_TRUE(contains(run.output, std::string("\"distance\":\"") + c.distance + "\",")) << c.distancePhrase;
  }

  struct ResultCase {
    const char* phrase;
    const char* result;
  };
  // The last three phrases are unknown, wrongly capitalised or empty, and all fall back to "No
  // Result".
  const ResultCase results[] = {
      {"no effect", "No Result"},
      {"decrease range", "Decrease Range"},
      {"combat - no surprise", "Combat, No Surprise"},
      {"combat - party surprised if slow party", "Combat, Slow Party Surprised"},
      {"combat - monsters surprised if fast party", "Combat, Slow Monsters Surprised"},
      {"talk chain", "Talk"},
      {"escape if fast party else combat", "Escape if Fast Party, Else Combat"},
      {"Talk chain", "No Result"},
      {"chain to event", "No Result"},
      {"", "No Result"},
  };
  for (const ResultCase& c : results) {
    RunContext ctx;
    // The same phrase goes to the zero-range action and to one button, which shows that both use
    // the same table. The button must be present, or no "optionResult" would be written.
    const std::string details = std::string("\"action_if_range_zero\":\"") + c.phrase + "\"," +
                                buttonKeys(3, {c.phrase, "true", "false", "false", "B"});
    EventRun run = runLevelEvents(ctx, oneEventLevel("Encounter", details));
    EXPECT_TRUE(contains(run.output, std::string("\"zeroRangeResult\":\"") + c.result + "\",")) << c.phrase;
    EXPECT_TRUE(contains(run.output, std::string("\"optionResult\":\"") + c.result + "\",")) << c.phrase;
  }
}

TEST(EncounterTest, ReportsEachMissingMainKeyOnceAndKeepsTheHeaderValues) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Old", "old.png"}};
  // substr(1) removes the leading comma, since the button keys open the details here. With all of
  // them supplied, the reports are limited to the eight main keys.
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Encounter", absentButtons().substr(1), ",\"text\":\"Kept\",\"picture\":\"Old\""));
  EXPECT_EQ(run.errors, missing("picture_distance", 3) + missing("monster_speed", 3) +
                            missing("action_if_range_zero", 3) + missing("combat_event", 3) +
                            missing("talk_event", 3) + missing("escape_event", 3) + missing("picture", 3) +
                            missing("text", 3));
  // A missing "text" or "picture" is reported, but the value from the event object stays in use.
  // The other members take their start values.
  const std::string expected = levelFile(element(
      "Encounter", "," + smallPicture1("old.png") + textMember("text", "Kept"),
      members({"\"distance\":\"Up Close\"", "\"monsterSpeed\":\"0\"", "\"zeroRangeResult\":\"No Result\"",
               "\"combatChain\":\"0\"", "\"talkChain\":\"0\"", "\"escapeChain\":\"0\"", "\"encounterButtons\":[]"})));
  EXPECT_EQ(run.output, expected);
  EXPECT_TARGET_DIALECT(run.output);
}

// The encounter never turns its reports off, so every key of all five buttons is reported too.
TEST(EncounterTest, EmptyDetailsReportEveryKeyInReadingOrder) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Encounter", ""));
  std::string expected = missing("picture_distance", 3) + missing("monster_speed", 3) +
                         missing("action_if_range_zero", 3) + missing("combat_event", 3) +
                         missing("talk_event", 3) + missing("escape_event", 3) + missing("picture", 3) +
                         missing("text", 3);
  // The reader asks for all five keys of a button before it moves to the next, and a missing
  // "_present" does not cut that short.
  for (int n = 1; n <= 5; ++n) {
    const std::string p = "button_" + std::to_string(n);
    expected += missing(p + "_action", 3) + missing(p + "_present", 3) + missing(p + "_allow_close", 3) +
                missing(p + "_allow_only_close", 3) + missing(p + "_label", 3);
  }
  EXPECT_EQ(run.errors, expected);
  // 8 main keys and 5 buttons of 5 keys each make 33.
  EXPECT_EQ(occurrences(run.errors, "Cannot find data named"), 33u);
  EXPECT_TRUE(contains(run.output, "\"encounterButtons\":[]"));
}

}  // namespace
}  // namespace zorv::test::eventsA
