#include <gtest/gtest.h>

#include "events/ServiceEventFixture.hpp"
#include "events/Temple.hpp"

namespace zorv::test::services {
namespace {

TEST(TempleTest, WritesSpellsUpToTheHighestLevel) {
  RunContext ctx;
  ctx.design.artMap.rows = {{"Priest", "priest.png"}};
  EventRun run = runLevelEvents(ctx,
      "{\"events\":[\n"
      "{\"id\":\"8\",\"type\":\"Temple\",\"trigger\":\"always\",\n"
      "\"details\":{\"force_backup_one_step\":\"1\",\"allow_donations\":\"true\",\"cost_modifier\":\"Mult 2\",\n"
      "\"highest_spell_level_offered\":\"4\",\"chain_event_donation_trigger_platinum\":\"500\",\n"
      "\"chain_event_donations\":\"77\",\"text_1\":\"Welcome, pilgrim\",\"text_2\":\"Give freely\",\n"
      "\"picture\":\"Priest\"}}\n"
      "]}");

  const std::string expected = levelFile(
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"Temple\","
      "\n               \"eventID\":\"8\","
      "\n               \"xy\":[-1,-1]," +
      kAnySideControl + "," + smallPicture1("priest.png") + "," +
      "\n               \"text\":\"Welcome, pilgrim\","
      "\n               \"text2\":\"Give freely\""
      "\n            },"
      "\n            \"particular\":{"
      "\n               \"forceExit\":\"true\","
      "\n               \"allowDonations\":\"true\","
      "\n               \"costFactor\":\"Mult 2\","
      "\n               \"maxLevel\":\"4\","
      "\n               \"donationTrigger\":\"500\","
      "\n               \"donationChain\":\"77\","
      "\n               \"totalDonation\":\"500\","
      "\n               \"spellbook\":{"
      "\n                  \"useLimits\":\"true\","
      "\n                  \"spellList\":["
      "\n                     {\"name\":\"Cure Light Wounds|cleric|1|3\",\"memorized\":\"0\",\"level\":\"1\",\"selected\":\"0\"},"
      "\n                     {\"name\":\"Cure Blindness|cleric|3|37\",\"memorized\":\"0\",\"level\":\"3\",\"selected\":\"0\"},"
      "\n                     {\"name\":\"Cure Disease|cleric|3|39\",\"memorized\":\"0\",\"level\":\"3\",\"selected\":\"0\"},"
      "\n                     {\"name\":\"Neutralize Poison|cleric|4|67\",\"memorized\":\"0\",\"level\":\"4\",\"selected\":\"0\"},"
      "\n                     {\"name\":\"Cure Serious Wounds|cleric|4|58\",\"memorized\":\"0\",\"level\":\"4\",\"selected\":\"0\"}"
      "\n                  ]"
      "\n               }"
      "\n            }"
      "\n         }");
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "");
  EXPECT_TARGET_DIALECT(run.output);
}

TEST(TempleTest, SpellListByHighestLevel) {
  struct Case {
    const char* level;  // nullptr: the key is absent
    const char* maxLevel;
    size_t spells;
    const char* lastSpell;  // the last element of "spellList"; nullptr: the list is empty
  };
  const Case cases[] = {
      {nullptr, "7", 11, "{\"name\":\"Resurrection|cleric|7|105\",\"memorized\":\"0\",\"level\":\"7\",\"selected\":\"0\"}"},
      {"0", "0", 0, nullptr},
      {"-3", "-3", 0, nullptr},
      {"1", "1", 1, "{\"name\":\"Cure Light Wounds|cleric|1|3\",\"memorized\":\"0\",\"level\":\"1\",\"selected\":\"0\"}"},
      {"2", "2", 1, "{\"name\":\"Cure Light Wounds|cleric|1|3\",\"memorized\":\"0\",\"level\":\"1\",\"selected\":\"0\"}"},
      {"6", "6", 9, "{\"name\":\"Heal|cleric|6|36\",\"memorized\":\"0\",\"level\":\"6\",\"selected\":\"0\"}"},
      {"12", "12", 11, "{\"name\":\"Resurrection|cleric|7|105\",\"memorized\":\"0\",\"level\":\"7\",\"selected\":\"0\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level ? c.level : "absent");
    RunContext ctx;
    std::string details = "\"cost_modifier\":\"Normal\"";
    if (c.level) details += std::string(",\"highest_spell_level_offered\":\"") + c.level + "\"";
    EventRun run = runLevelEvents(ctx, oneEventLevel("Temple", details));
    EXPECT_TRUE(contains(run.output, std::string("\"maxLevel\":\"") + c.maxLevel + "\","));
    EXPECT_EQ(occurrences(run.output, "\"memorized\":\"0\""), c.spells);
    if (c.lastSpell) {
      EXPECT_TRUE(contains(run.output, std::string(c.lastSpell) + "\n                  ]"));
    } else {
      EXPECT_TRUE(contains(run.output, "\"spellList\":[]"));
    }
  }
  // The whole table in its fixed order, names kept whole.
  TempleRecord temple;
  temple.fillSpellList(7);
  const char* const order[] = {
      "Cure Light Wounds|cleric|1|3", "Cure Blindness|cleric|3|37",     "Cure Disease|cleric|3|39",
      "Neutralize Poison|cleric|4|67", "Cure Serious Wounds|cleric|4|58", "Cure Critical Wounds|cleric|5|71",
      "Raise Dead|cleric|5|75",        "Stone To Flesh|magic-user|6|113", "Heal|cleric|6|36",
      "Restoration|cleric|7|102",      "Resurrection|cleric|7|105"};
  const int32_t levels[] = {1, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
  ASSERT_EQ(temple.spellbook.spells.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(temple.spellbook.spells[i].name, order[i]);
    EXPECT_EQ(temple.spellbook.spells[i].level, levels[i]);
  }
}

TEST(TempleTest, MissingKeysAreReportedAndGiveTheirLookupValues) {
  RunContext ctx;
  EventRun run = runLevelEvents(ctx, oneEventLevel("Temple", ""));
  EXPECT_EQ(run.errors, missing("force_backup_one_step", 3) + missing("allow_donations", 3) +
                            missing("cost_modifier", 3) + missing("highest_spell_level_offered", 3) +
                            missing("chain_event_donation_trigger_platinum", 3) +
                            missing("chain_event_donations", 3) +
                            missing("chain_event_donation_trigger_platinum", 3) + missing("text_1", 3) +
                            missing("text_2", 3) + missing("picture", 3));
  EXPECT_TRUE(contains(run.output,
                       "\"forceExit\":\"false\","
                       "\n               \"allowDonations\":\"false\","
                       "\n               \"costFactor\":\"Free\","
                       "\n               \"maxLevel\":\"7\","
                       "\n               \"donationTrigger\":\"0\","
                       "\n               \"donationChain\":\"0\","
                       "\n               \"totalDonation\":\"0\","
                       "\n               \"spellbook\":{"
                       "\n                  \"useLimits\":\"true\","));
}

}  // namespace
}  // namespace zorv::test::services
