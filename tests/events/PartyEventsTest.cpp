/*
 * Checks the events that act on the whole party: camping, gaining experience, taking damage,
 * healing and passing time. Each test feeds a level with one event to the converter and compares
 * the text it writes with the errors it reports. Full events fix the layout and member order,
 * tables of phrases fix the exact spelling that is accepted and the fallback for the rest, and
 * empty events fix the defaults. The types differ in which missing keys they report and in whether
 * the event object's own text survives, so those expectations cannot be copied from one type to
 * another.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(CampTest, PictureComesOnlyFromDetails) {
  RunContext ctx;
  // Both names can be resolved, so the absence of "old.png" below shows that the event object's
  // picture is ignored, not that its lookup failed.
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
  // A "text" that is present but empty still counts: it removes the event object's "Header", so no
  // text member is written.
  EXPECT_EQ(run.output, levelFile(element("Camp", "", members({"\"forceExit\":\"false\""}))));
  EXPECT_EQ(run.errors, "");

  run = runLevelEvents(ctx, oneEventLevel("Camp", "", ",\"text\":\"Header\""));
  // The picture is optional for this type, so its absence is not reported. The text is.
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("text", 3));
  // With no "text" key in "details" at all, the event object's "Header" stands, in contrast to the
  // empty string above.
  EXPECT_EQ(run.output, levelFile(element("Camp", textMember("text", "Header"), members({"\"forceExit\":\"false\""}))));
}

TEST(GainExperienceTest, WritesChanceAlwaysAndSoundWhenSet) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Gold", "gold.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Gain Experience",
                         "\"experience_given\":\"250\",\"sound\":\"fanfare.wav\","
                         "\"experience_given_to\":\"percent chance per party member\",\"picture\":\"Gold\","
                         "\"text\":\"Well done\""));
  // The input gives no chance, yet 100 is written. The phrase for who receives the experience is
  // translated to the output's own wording, here "Chance on each Char".
  EXPECT_EQ(run.output,
            levelFile(element("Gain Experience", "," + smallPicture1("gold.png") + textMember("text", "Well done"),
                              members({"\"experience\":\"250\"", "\"sound\":\"fanfare.wav\"", "\"chance\":\"100\"",
                                       "\"who\":\"Chance on each Char\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  // Only the experience is read before the reports are turned off.
  run = runLevelEvents(ctx, oneEventLevel("Gain Experience", ""));
  EXPECT_EQ(run.errors, missing("experience_given", 3));
  // The sound member disappears when unset, while the chance stays at 100 and the receiver falls
  // to "None".
  EXPECT_EQ(particularOf(run.output),
            "\n            \"particular\":{" +
                members({"\"experience\":\"0\"", "\"chance\":\"100\"", "\"who\":\"None\""}) + "\n            }");

  struct Case {
    const char* phrase;
    const char* who;
  };
  // The phrases are matched in lower case exactly. Even "Entire Party", which is the output's own
  // name, is not accepted as input and gives "None".
  const Case cases[] = {{"entire party", "Entire Party"},
                        {"active party member", "Active Char"},
                        {"random party member", "One Char at Random"},
                        {"Entire party", "None"},
                        {"Entire Party", "None"}};
  for (const Case& c : cases) {
    run = runLevelEvents(ctx, oneEventLevel("Gain Experience", std::string("\"experience_given_to\":\"") + c.phrase + "\""));
    // The receiver is the last member, so the closing quote is followed by a line break and no
    // comma.
    EXPECT_TRUE(contains(run.output, std::string("\"who\":\"") + c.who + "\"\n")) << c.phrase;
  }
}

TEST(DamageTest, WritesDiceWithNegativeBonusAndEveryTable) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Flames", "flames.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Damage",
                         "\"num_attacks\":\"2\",\"percent_chance_per_party_member\":\"50\",\"num_dice\":\"3\","
                         "\"num_dice_sides\":\"8\",\"dmg_bonus_per_attack\":\"-2\",\"saving_throw_bonus\":\"1\","
                         "\"attack_THAC0\":\"15\",\"saving_throw\":\"save for half damage\",\"save_vs\":\"breath\","
                         "\"target\":\"random party member\",\"text\":\"Fire!\",\"picture_distance\":\"Far Away\","
                         "\"picture\":\"Flames\""));
  // The dice text is built as count, "d", sides, "+" and bonus. The plus sign is written whatever
  // the sign of the bonus, so 3, 8 and -2 give "3d8+-2".
  EXPECT_EQ(run.output,
            levelFile(element("Damage", "," + smallPicture1("flames.png") + textMember("text", "Fire!"),
                              members({"\"numberOfAttacks\":\"2\"", "\"chancePerAttack\":\"50\"",
                                       "\"damageDice\":\"3d8+-2\"", "\"saveBonus\":\"1\"", "\"attackTHAC0\":\"15\"",
                                       "\"eventSave\":\"Save for Half\"", "\"spellSave\":\"Breath Weapon\"",
                                       "\"affects\":\"One Char at Random\"", "\"distance\":\"Far Away\""}))));
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);

  struct Case {
    const char* key;
    const char* value;
    const char* member;  // the member expected in "particular"
  };
  // Each row changes one key and names the member it should produce. Unmatched phrases fall back
  // to a fixed value: "use thac0" gives "No Save", "Breath" gives "Paralysis/Poison/Death Magic"
  // and "far away" gives "Up Close". Unlike the save and target phrases, the distances are given
  // in the output's own spelling.
  const Case cases[] = {
      {"saving_throw", "no save allowed", "\"eventSave\":\"No Save\""},
      {"saving_throw", "save for no damage", "\"eventSave\":\"Save Negates\""},
      {"saving_throw", "use THAC0", "\"eventSave\":\"Use Player THAC0\""},
      {"saving_throw", "use thac0", "\"eventSave\":\"No Save\""},
      {"save_vs", "poison", "\"spellSave\":\"Paralysis/Poison/Death Magic\""},
      {"save_vs", "petrification", "\"spellSave\":\"Petrification/Polymorph\""},
      {"save_vs", "wand", "\"spellSave\":\"Rod/Staff/Wand\""},
      {"save_vs", "spell", "\"spellSave\":\"Spell\""},
      {"save_vs", "Breath", "\"spellSave\":\"Paralysis/Poison/Death Magic\""},
      {"target", "entire party", "\"affects\":\"Entire Party\""},
      {"target", "active party member", "\"affects\":\"Active Char\""},
      {"target", "percent chance per party member", "\"affects\":\"Chance on each Char\""},
      {"picture_distance", "far away", "\"distance\":\"Up Close\""},
      {"picture_distance", "Nearby", "\"distance\":\"Nearby\""},
  };
  for (const Case& c : cases) {
    // A missing target raises a report of its own, so a valid one is supplied unless the row tests
    // the target itself. Adding it there too would put the same key in the object twice.
    const std::string target = std::string(c.key) == "target" ? "" : "\"target\":\"entire party\",";
    run = runLevelEvents(ctx, oneEventLevel("Damage", target + "\"" + c.key + "\":\"" + c.value + "\""));
    EXPECT_TRUE(contains(particularOf(run.output), c.member)) << c.key << " " << c.value;
    // The other keys are still reported as missing, so the error text is not empty. Only the
    // target message must be absent, and its spelling has to match the one the converter writes.
    EXPECT_FALSE(contains(run.errors, "Cannont")) << c.key << " " << c.value;
  }
}

TEST(DamageTest, UnknownTargetIsReportedAndHitsTheActiveCharacter) {
  RunContext ctx;
  // The three forms are a target with wrong capitals, an empty one and none at all. They end in
  // the same fallback.
  for (const char* target : {"\"target\":\"Entire party\",", "\"target\":\"\",", ""}) {
    SCOPED_TRACE(target);
    EventRun run = runLevelEvents(ctx, oneEventLevel("Damage", std::string(target) + "\"text\":\"x\""));
    // The fallback differs from the "None" that Gain Experience uses for an unknown receiver.
    EXPECT_TRUE(contains(run.output, "\"affects\":\"Active Char\","));
    // The count must be exactly one, since the message could otherwise be repeated unnoticed among
    // the reports for the missing keys.
    EXPECT_EQ(occurrences(run.errors, "Cannont determine damage target\r\n   Error occurred at line number 3\r\n"), 1u);
  }

  // Every key of the damage is reported, the target twice over.
  EventRun run = runLevelEvents(ctx, oneEventLevel("Damage", ""));
  // For an absent target the general report for a missing key comes first, then the one saying
  // that no target could be determined. Both precede the text, as the target is resolved as soon
  // as it is read.
  EXPECT_EQ(run.errors, missing("num_attacks", 3) + missing("percent_chance_per_party_member", 3) +
                            missing("num_dice", 3) + missing("num_dice_sides", 3) +
                            missing("dmg_bonus_per_attack", 3) + missing("saving_throw_bonus", 3) +
                            missing("attack_THAC0", 3) + missing("saving_throw", 3) + missing("save_vs", 3) +
                            missing("target", 3) + report("Cannont determine damage target", 3) +
                            missing("text", 3) + missing("picture_distance", 3) + missing("picture", 3));
  // With no dice given, the same pattern is filled with zeros instead of being left empty.
  EXPECT_TRUE(contains(run.output, "\"damageDice\":\"0d0+0\","));
}

TEST(HealPartyTest, InnerObjectsStandOnOneLine) {
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("HealParty",
                         "\"healHP\":\"true\",\"healDrain\":\"false\",\"healCurse\":\"1\","
                         "\"affects\":{\"who\":\"Entire Party\",\"chance\":\"75\"},"
                         "\"adjustment\":{\"HP\":\"10\",\"adjustHP\":\"Set to Percent of Max\"}"));
  // The input "1" counts as true for a flag and is written as the word. The two inner objects stay
  // on a single line each, unlike the outer members.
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
  // The first row has neither inner object, the second has values out of range or in the wrong
  // case, the third has incomplete objects. A chance of 300 keeps its low eight bits and becomes
  // 44, but HP stays -5. An unmatched "who" gives "None" and an unmatched "adjustHP" gives "Add to
  // Current".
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
    // The flags are given as "0", an empty string and "false", which all read as false. Because
    // the three keys are present, the error text can be expected to stay empty in every row.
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
  // Missing inner objects are not reported; only the three flags are.
  EXPECT_EQ(run.errors, missing("healHP", 3) + missing("healDrain", 3) + missing("healCurse", 3));
}

// The example event of the level file layout: id 12 on input line 57, standing in cell (3, 4).
TEST(PassTimeTest, WritesTheLevelFileExample) {
  RunContext ctx;
  // The event text holds no position. The "xy" in the output comes from the map cell that holds id
  // 12, so the map must be large enough to contain (3, 4).
  ctx.level.mapWidth = 10;
  ctx.level.mapHeight = 10;
  placeEvent(ctx, 3, 4, 12);
  const std::string level = "{\"events\":[" + std::string(56, '\n') +
                            "{\"id\":\"12\",\"type\":\"Pass Time\",\"trigger\":\"always\",\"text\":\"Hello\","
                            "\"details\":{\"days\":\"0\",\"hours\":\"8\",\"minutes\":\"30\"}}]}";
  EventRun run = runLevelEvents(ctx, level);
  EXPECT_EQ(run.output, levelFile(R"x(
         {
            "general":{"json Line Number":"57",
               "eventType":"Pass Time",
               "eventID":"12",
               "xy":[3,4],
               "control":{
                  "facing":"Any/All Side(s)"
               },
               "text":"Hello"
            },
            "particular":{
               "days":"0",
               "hours":"8",
               "minutes":"30",
               "allowStop":"false",
               "setTime":"false",
               "passSilent":"false"
            }
         })x"));
  // "text" is read from "details" too, and reported there.
  EXPECT_EQ(run.errors, missing("text", 57));
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(PassTimeTest, KeepsTheLowEightBitsAndReportsEveryKey) {
  RunContext ctx;
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Pass Time", "\"days\":\"256\",\"hours\":\"300\",\"minutes\":\"-1\",\"text\":\"Later\""));
  // The times are cut to one byte without a report: 256 becomes 0, 300 becomes 300 - 256 = 44, and
  // -1 becomes 255.
  EXPECT_EQ(run.output, levelFile(element("Pass Time", textMember("text", "Later"),
                                          members({"\"days\":\"0\"", "\"hours\":\"44\"", "\"minutes\":\"255\"",
                                                   "\"allowStop\":\"false\"", "\"setTime\":\"false\"",
                                                   "\"passSilent\":\"false\""}))));
  EXPECT_EQ(run.errors, "");

  run = runLevelEvents(ctx, oneEventLevel("Pass Time", ""));
  // The three flags written as false are not among the reported keys.
  EXPECT_EQ(run.errors, missing("days", 3) + missing("hours", 3) + missing("minutes", 3) + missing("text", 3));
}

}  // namespace
}  // namespace zorv::test::eventsA
