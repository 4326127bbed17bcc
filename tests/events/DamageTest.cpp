/*
 * Feeds single Damage events through the level conversion and checks the members written and the
 * errors reported. A full event fixes the complete output, a table of phrases then varies one key
 * at a time, and the last test covers targets that cannot be matched and empty details. Together
 * they pin down which phrases are recognised, what each unrecognised one falls back to, and that
 * the target is the one whose fallback adds a report of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/EventsAFixture.hpp"

namespace zorv::test::eventsA {
namespace {

TEST(DamageTest, WritesDiceWithNegativeBonusAndEveryTable) {
  RunContext ctx;
  // The event names its picture "Flames"; this row supplies the file name that the output carries
  // instead.
  ctx.design.artMap.rows = {{"Flames", "flames.png"}};
  EventRun run = runLevelEvents(
      ctx, oneEventLevel("Damage",
                         "\"num_attacks\":\"2\",\"percent_chance_per_party_member\":\"50\",\"num_dice\":\"3\","
                         "\"num_dice_sides\":\"8\",\"dmg_bonus_per_attack\":\"-2\",\"saving_throw_bonus\":\"1\","
                         "\"attack_THAC0\":\"15\",\"saving_throw\":\"save for half damage\",\"save_vs\":\"breath\","
                         "\"target\":\"random party member\",\"text\":\"Fire!\",\"picture_distance\":\"Far Away\","
                         "\"picture\":\"Flames\""));
  // The dice text joins count, sides and bonus with a fixed "+", so 3, 8 and -2 give "3d8+-2". The
  // minus sign belongs to the bonus and does not replace the plus.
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
  // Matching is case-sensitive and needs the whole phrase. "use thac0" falls back to "No Save",
  // "Breath" to "Paralysis/Poison/Death Magic", and "far away" to "Up Close", because this event
  // expects "Far Away" with capitals.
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
    // A valid target is added unless the case sets the target itself, which would repeat the key.
    // Without it the missing target would bring its own report and the check on the errors below
    // would fail.
    const std::string target = std::string(c.key) == "target" ? "" : "\"target\":\"entire party\",";
    run = runLevelEvents(ctx, oneEventLevel("Damage", target + "\"" + c.key + "\":\"" + c.value + "\""));
    // The search is limited to "particular". The other keys of the event are absent here and do
    // get reported, so the error check looks for the target message alone.
    EXPECT_TRUE(contains(particularOf(run.output), c.member)) << c.key << " " << c.value;
    EXPECT_FALSE(contains(run.errors, "Cannont")) << c.key << " " << c.value;
  }
}

TEST(DamageTest, UnknownTargetIsReportedAndHitsTheActiveCharacter) {
  RunContext ctx;
  // Wrong case, an empty value and a missing key must all end in the same fallback and the same
  // single message.
  for (const char* target : {"\"target\":\"Entire party\",", "\"target\":\"\",", ""}) {
    SCOPED_TRACE(target);
    EventRun run = runLevelEvents(ctx, oneEventLevel("Damage", std::string(target) + "\"text\":\"x\""));
    EXPECT_TRUE(contains(run.output, "\"affects\":\"Active Char\","));
    EXPECT_EQ(occurrences(run.errors, "Cannont determine damage target\r\n   Error occurred at line number 3\r\n"), 1u);
  }

  // Every key of the damage is reported, the target twice over.
  EventRun run = runLevelEvents(ctx, oneEventLevel("Damage", ""));
  // The sequence is the order in which the keys are read. The target message comes straight after
  // the missing "target" key, before "text" is read.
  EXPECT_EQ(run.errors, missing("num_attacks", 3) + missing("percent_chance_per_party_member", 3) +
                            missing("num_dice", 3) + missing("num_dice_sides", 3) +
                            missing("dmg_bonus_per_attack", 3) + missing("saving_throw_bonus", 3) +
                            missing("attack_THAC0", 3) + missing("saving_throw", 3) + missing("save_vs", 3) +
                            missing("target", 3) + report("Cannont determine damage target", 3) +
                            missing("text", 3) + missing("picture_distance", 3) + missing("picture", 3));
  // Missing numbers count as 0, so the dice text is still written in full.
  EXPECT_TRUE(contains(run.output, "\"damageDice\":\"0d0+0\","));
}

}  // namespace
}  // namespace zorv::test::eventsA
