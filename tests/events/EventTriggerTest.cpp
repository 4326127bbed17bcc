/*
 * Checks how the trigger part and the destination part of an event are read from input JSON and
 * written to the converted JSON. Input text goes through ParsedJson to a cursor, the record under
 * test reads from that cursor, and its fields are compared along with the reports collected by the
 * parser. The write tests fill the fields by hand and compare the whole text, so member order and
 * spacing count. One helper per record does the read and hands back record and reports together,
 * because the parser lives only as long as the helper's call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "events/EventTestSupport.hpp"
#include "events/EventTrigger.hpp"

namespace zorv::test {
namespace {

// Pairs the trigger with the reports its read caused, so a row can check a fallback value and its
// message from the same read.
struct TriggerReadResult {
  EventTrigger trigger;
  std::string errors;
};

// Reads the trigger of the one event in {"events":[ <event> ]}, the event's brace on line 2.
TriggerReadResult readTrigger(const std::string& event) {
  // The line break after the opening bracket fixes the event's line number, which the expected
  // reports rely on. Moving it means changing the 2 passed to report() in the table test.
  ParsedJson json("{\"events\":[\n" + event + "\n]}");
  JReader cursor = firstEvent(json);
  // An optional cursor leaves absent keys unreported, so a report that does arrive comes from the
  // trigger's own checks. The empty event {} therefore gives the unknown type report and nothing
  // about missing keys.
  cursor.optional = true;
  TriggerReadResult result;
  ConsoleCapture capture;
  result.trigger.read(cursor);
  result.errors = json.errors();
  return result;
}

// The trigger writes itself as a "control" member, so it needs an object already open around it.
// That outer object is why the expected texts start and end with a brace of their own.
std::string controlOf(const EventTrigger& trigger) {
  return writeJson([&](JWriter& w) {
    w.openObject();
    trigger.write(w);
    w.endObject();
  });
}

TEST(TriggerRead, PhrasesAndTheirData) {
  // Which field takes "trigger_data" depends on the trigger phrase: "35" sets chance for "random
  // percentage", while "40" after "always" changes nothing. Special data goes by its prefix, so
  // "special key 2" under an item trigger sets specialKey and leaves specialItem at -1. A quest
  // trigger without a readable number is reported, but an item trigger with "special item" or
  // "magic lamp" stays silent. Text after the number is ignored, as in "special quest 12 done".
  struct Case {
    const char* event;
    // The facing values are codes and not sums of bits: "East, South" is 8 and "East, West" is 10,
    // yet the three sides together are 14. All four sides give 0, the same as no facing. An unset
    // quest, item or key is -1, and an unset chance is 100.
    int32_t type, facing, quest, specialItem, specialKey, chance;
    const char* error;  // the one report, or nullptr
  } cases[] = {
      {R"~({})~", 0, 0, -1, -1, -1, 100, "Unknown event trigger type"},
      {R"~({"trigger":"Always"})~", 0, 0, -1, -1, -1, 100, "Unknown event trigger type"},
      {R"~({"trigger":"always","trigger_data":"40"})~", 0, 0, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"night time"})~", 4, 0, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"random percentage","trigger_data":"35"})~", 5, 0, -1, -1, -1, 35, nullptr},
      {R"~({"trigger":"random percentage","trigger_data":"100"})~", 5, 0, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"random percentage"})~", 5, 0, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"facing direction","trigger_data":"East, South"})~", 8, 8, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"facing direction","trigger_data":"East, West"})~", 8, 10, -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"facing direction","trigger_data":"East, South, West"})~", 8, 14, -1, -1, -1, 100,
       nullptr},
      {R"~({"trigger":"facing direction","trigger_data":"North, East, South, West"})~", 8, 0, -1, -1, -1,
       100, nullptr},
      {R"~({"trigger":"facing direction","trigger_data":"north"})~", 8, 0, -1, -1, -1, 100,
       "Unrecognized trigger facing direction"},
      {R"~({"trigger":"facing direction"})~", 8, 0, -1, -1, -1, 100, "Unrecognized trigger facing direction"},
      {R"~({"trigger":"special quest complete","trigger_data":"special quest 4"})~", 9, 0, 4, -1, -1, 100,
       nullptr},
      {R"~({"trigger":"special quest failed","trigger_data":"special quest 12 done"})~", 10, 0, 12, -1, -1,
       100, nullptr},
      {R"~({"trigger":"special quest in progress","trigger_data":"quest 4"})~", 11, 0, -1, -1, -1, 100,
       "Cannot determine special quest number"},
      {R"~({"trigger":"special quest complete","trigger_data":"special quest "})~", 9, 0, -1, -1, -1, 100,
       "Cannot determine special quest number"},
      {R"~({"trigger":"party has special item","trigger_data":"special key 2"})~", 32, 0, -1, -1, 2, 100,
       nullptr},
      {R"~({"trigger":"party does not have special item","trigger_data":"special item 5"})~", 33, 0, -1, 5,
       -1, 100, nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special quest 3"})~", 32, 0, 3, -1, -1, 100,
       nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special item"})~", 32, 0, -1, -1, -1, 100,
       nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"magic lamp"})~", 32, 0, -1, -1, -1, 100,
       nullptr},
      {R"~({"trigger":"party is searching","trigger_data":"special key 2"})~", 6, 0, -1, -1, -1, 100, nullptr},
      // Numbers beyond 32 bits: saturated at the 64-bit range, then the low 32 bits.
      {R"~({"trigger":"special quest complete","trigger_data":"special quest 100000000000"})~", 9, 0,
       1215752192, -1, -1, 100, nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special key 4294967301"})~", 32, 0, -1, -1, 5,
       100, nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special item 2147483648"})~", 32, 0, -1,
       INT32_MIN, -1, 100, nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special quest 99999999999999999999"})~", 32, 0,
       -1, -1, -1, 100, nullptr},
      {R"~({"trigger":"party has special item","trigger_data":"special quest -99999999999999999999"})~", 32, 0,
       0, -1, -1, 100, nullptr},
  };
  // Worked numbers for the oversized rows: 100000000000 less 23 times 4294967296 leaves
  // 1215752192, and 4294967301 leaves 5. Twenty nines saturate at the largest 64-bit value, whose
  // low half is all ones and so reads as -1, which looks the same as unset. The negative one
  // saturates at the smallest value, whose low half is 0.
  for (const Case& c : cases) {
    // A fresh record is read for each row, so a value left by one row cannot satisfy the next.
    TriggerReadResult r = readTrigger(c.event);
    EXPECT_EQ(r.trigger.triggerType, c.type) << c.event;
    EXPECT_EQ(r.trigger.facing, c.facing) << c.event;
    EXPECT_EQ(r.trigger.quest, c.quest) << c.event;
    EXPECT_EQ(r.trigger.specialItem, c.specialItem) << c.event;
    EXPECT_EQ(r.trigger.specialKey, c.specialKey) << c.event;
    EXPECT_EQ(r.trigger.chance, c.chance) << c.event;
    EXPECT_EQ(r.errors, c.error ? report(c.error, 2) : "") << c.event;
  }
}

TEST(TriggerRead, OnceOnlyChainClassRaceSpellsAndScript) {
  // The two raw strings join into one event. The race trigger stores its data in race and must
  // leave className empty, and the class trigger further down does the reverse.
  TriggerReadResult r = readTrigger(
      R"~({"trigger":"party has race","trigger_data":"Elf","do_only_once":"true",)~"
      R"~("chained_event_follow":"if happens","spellClass":"4294967295","spellLevel":"3","vrixData":"go()"})~");
  EXPECT_EQ(r.trigger.onceOnly, 1);
  EXPECT_EQ(r.trigger.chainCondition, 1);
  EXPECT_EQ(r.trigger.triggerType, 18);
  EXPECT_EQ(r.trigger.race, "Elf");
  EXPECT_EQ(r.trigger.className, "");
  // The largest unsigned 32-bit number must survive the read. A signed conversion on the way would
  // clamp it or turn it negative.
  EXPECT_EQ(r.trigger.spellClass, 4294967295u);
  EXPECT_EQ(r.trigger.spellLevel, 3u);
  EXPECT_EQ(r.trigger.vrixData, "go()");
  EXPECT_EQ(r.errors, "");

  r = readTrigger(R"~({"trigger":"party has class","trigger_data":"Paladin","do_only_once":"0"})~");
  EXPECT_EQ(r.trigger.className, "Paladin");
  EXPECT_EQ(r.trigger.race, "");
  EXPECT_EQ(r.trigger.onceOnly, 0);

  // An empty string counts as false, just like "false" and "0".
  for (const char* once : {"false", "0", ""}) {
    r = readTrigger(std::string(R"~({"trigger":"always","do_only_once":")~") + once + "\"}");
    EXPECT_EQ(r.trigger.onceOnly, 0) << once;
    // With everything at its default, "facing" is the one member left in "control". Type 0 gives
    // no "eventTrigger", and quest, chance, item and key are dropped at their unset values.
    EXPECT_EQ(controlOf(r.trigger), "{\n   \"control\":{\n      \"facing\":\"Any/All Side(s)\"\n   }\n}");
  }
}

// A binary script makes the read throw instead of filling vrixData. The message goes to the error
// output and not to the parser's reports, which is why the test asks the capture for it.
TEST(TriggerRead, BinaryScriptEndsTheRun) {
  ParsedJson json(R"~({"events":[{"trigger":"always","vrixBinary":"true","vrixData":"00ff"}]})~");
  JReader cursor = firstEvent(json);
  cursor.optional = true;
  EventTrigger trigger;
  ConsoleCapture capture;
  EXPECT_THROW(trigger.read(cursor), ConversionAbort);
  EXPECT_EQ(capture.takeErrors(), "Error: Not Implemetned 3abd\n");
}

TEST(TriggerWrite, MembersOnlyWhenSetInTheirOrder) {
  EventTrigger all;
  all.onceOnly = 1;
  all.chainCondition = 2;
  all.triggerType = 18;
  // The writer turns the code into a phrase: 13 lists three sides, while 15 further down becomes
  // "In Front Of".
  all.facing = 13;
  all.race = "Dwarf";
  all.className = "Thief";
  // Zero is a real value for quest, chance and specialItem, so all three must appear in the
  // output. A writer that tested for non-zero would lose them, because unset is -1 for the first
  // and last and 100 for chance.
  all.quest = 0;
  all.chance = 0;
  all.specialItem = 0;
  all.specialKey = 7;
  all.spellClass = 4294967295u;
  all.spellLevel = 2;
  all.vrixData = "f()";
  EXPECT_EQ(controlOf(all),
            "{\n"
            "   \"control\":{\n"
            "      \"onceOnly\":\"1\",\n"
            "      \"chainTrigger\":\"If Event does not happen\",\n"
            "      \"eventTrigger\":\"Specific Race in Party\",\n"
            "      \"race\":\"Dwarf\",\n"
            "      \"class\":\"Thief\",\n"
            "      \"spellClass\":\"4294967295\",\n"
            "      \"spellLevel\":\"2\",\n"
            "      \"vrixData\":\"f()\",\n"
            "      \"quest\":\"0\",\n"
            "      \"chance\":\"0\",\n"
            "      \"facing\":\"North, West,  East\",\n"
            "      \"specialItem\":\"0\",\n"
            "      \"specialKey\":\"7\"\n"
            "   }\n"
            "}");

  // "race" belongs to the race trigger only; "class" goes out whenever it is set.
  EventTrigger other;
  other.triggerType = 16;
  other.race = "Dwarf";
  other.className = "Thief";
  other.facing = 15;
  EXPECT_EQ(controlOf(other),
            "{\n"
            "   \"control\":{\n"
            "      \"eventTrigger\":\"Specific Class in Party\",\n"
            "      \"class\":\"Thief\",\n"
            "      \"facing\":\"In Front Of\"\n"
            "   }\n"
            "}");
}

// Serves the destination reads as TriggerReadResult serves the trigger reads.
struct DestinationReadResult {
  EventDestination destination;
  std::string errors;
};

// The level index passed in is what the destination falls back to when the details name no usable
// level.
DestinationReadResult readDestination(const std::string& details, int32_t currentLevelIndex) {
  ParsedJson json(details);
  JReader cursor = json.cursor();
  RunContext ctx;
  ctx.level.currentLevelIndex = currentLevelIndex;
  DestinationReadResult result;
  ConsoleCapture capture;
  // The keys for execute, x, y and facing are chosen by the caller. The level and entry point keys
  // are not passed, so the read looks those up under names of its own.
  result.destination.read(ctx, cursor, "dest_event_execute", "dest_x", "dest_y", "dest_facing");
  result.errors = json.errors();
  return result;
}

TEST(DestinationRead, LevelEntryAndFacingRules) {
  // "dest_level" counts from 1 and is stored from 0, so "3" becomes 2, while "0", "-2" or no key
  // gives the current level. The entry point is -1 when absent, and "dest_entry" wins over
  // "dest_entry_point" even when it is "0". Facing runs from 0 for north to 3 for west and matches
  // lower case only, so "North" ends at 4 like a missing key.
  struct Case {
    const char* details;
    int32_t execute, level, entry, facing, x, y;
  } cases[] = {
      {R"~({"dest_event_execute":"true","dest_level":"3","dest_x":"4","dest_y":"5"})~", 1, 2, -1, 4, 4, 5},
      {R"~({"dest_event_execute":"0","dest_level":"0"})~", 0, 6, -1, 4, 0, 0},
      {R"~({"dest_event_execute":"false"})~", 0, 6, -1, 4, 0, 0},
      {R"~({"dest_event_execute":"1","dest_level":"-2"})~", 1, 6, -1, 4, 0, 0},
      {R"~({"dest_event_execute":"1","dest_entry_point":"2"})~", 1, 6, 2, 4, 0, 0},
      {R"~({"dest_event_execute":"1","dest_entry_point":"2","dest_entry":"0"})~", 1, 6, 0, 4, 0, 0},
      {R"~({"dest_event_execute":"1","dest_facing":"north"})~", 1, 6, -1, 0, 0, 0},
      {R"~({"dest_event_execute":"1","dest_facing":"east"})~", 1, 6, -1, 1, 0, 0},
      {R"~({"dest_event_execute":"1","dest_facing":"south"})~", 1, 6, -1, 2, 0, 0},
      {R"~({"dest_event_execute":"1","dest_facing":"west"})~", 1, 6, -1, 3, 0, 0},
      {R"~({"dest_event_execute":"1","dest_facing":"North"})~", 1, 6, -1, 4, 0, 0},
  };
  for (const Case& c : cases) {
    // The current level is 6, a number that no row names itself, so a 6 in the result can only be
    // the fallback.
    DestinationReadResult r = readDestination(c.details, 6);
    EXPECT_EQ(r.destination.executeAtDestination, c.execute) << c.details;
    EXPECT_EQ(r.destination.level, c.level) << c.details;
    EXPECT_EQ(r.destination.entryPoint, c.entry) << c.details;
    EXPECT_EQ(r.destination.facing, c.facing) << c.details;
    EXPECT_EQ(r.destination.x, c.x) << c.details;
    EXPECT_EQ(r.destination.y, c.y) << c.details;
    EXPECT_EQ(r.errors, "") << c.details;
  }
}

// Only the execute key is looked up before the cursor turns optional.
TEST(DestinationRead, MissingExecuteKeyIsReportedAlone) {
  // The level, facing and y keys are missing as well, yet a single report is expected. The read
  // carries on after it, so x still arrives as 1.
  DestinationReadResult r = readDestination("{\"dest_x\":\"1\"}", 0);
  EXPECT_EQ(r.errors, report("Cannot find data named dest_event_execute", 1));
  EXPECT_EQ(r.destination.executeAtDestination, 0);
  EXPECT_EQ(r.destination.level, 0);
  EXPECT_EQ(r.destination.x, 1);
}

TEST(DestinationWrite, Layout) {
  EventDestination withEntry;
  withEntry.executeAtDestination = 1;
  // Entry point 0 must be written, since -1 is the unset value. The second destination keeps its
  // default and has no "entryPoint" line.
  withEntry.entryPoint = 0;
  // Levels go out counted from 1, the reverse of the read: 2 is written as "3", and -1 as "0".
  withEntry.level = 2;
  withEntry.x = 4;
  withEntry.y = 5;
  withEntry.facing = 3;
  EventDestination plain;  // a level without id leaves the current level at -1
  plain.level = -1;
  std::string out = writeJson([&](JWriter& w) {
    w.openObject();
    withEntry.write(w, "transferLocation");
    plain.write(w, "failTransfer");
    w.endObject();
  });
  EXPECT_EQ(out,
            "{\n"
            "   \"transferLocation\":{\n"
            "      \"executeEventAtDestination\":\"true\",\n"
            "      \"entryPoint\":\"0\",\n"
            "      \"level\":\"3\",\n"
            "      \"xy\":[4,5],\n"
            "      \"facing\":\"West\"\n"
            "   },\n"
            "   \"failTransfer\":{\n"
            "      \"executeEventAtDestination\":\"false\",\n"
            "      \"level\":\"0\",\n"
            "      \"xy\":[0,0],\n"
            "      \"facing\":\"Unchanged\"\n"
            "   }\n"
            "}");
}

}  // namespace
}  // namespace zorv::test
