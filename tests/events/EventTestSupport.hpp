#pragma once
// Runs the event loop of one level object inside the level file's own nesting (root object,
// "levelData", "events"), so events stand at the depth and indentation of a real level file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "DialectCheck.hpp"
#include "events/EventDispatch.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {

struct EventRun {
  std::string output;   // the whole fragment, root braces included
  std::string errors;   // "JReaderErrors.txt" (CR LF line ends)
  std::string console;  // standard output
  std::string stderrText;
  bool aborted = false;
};

inline EventRun runLevelEvents(RunContext& ctx, std::string_view levelJson) {
  EventRun run;
  ParsedJson json(levelJson);
  EXPECT_EQ(json.status(), 0) << "test input does not parse";
  ConsoleCapture capture;
  run.output = writeJson([&](JWriter& writer) {
    JReader level = json.cursor();
    writer.openObject();
    writer.beginObject("levelData");
    try {
      convertLevelEvents(ctx, level, writer);
      writer.endObject();
      writer.endObject();
    } catch (const ConversionAbort&) {
      run.aborted = true;
    }
  });
  run.stderrText = capture.errors();
  run.console = capture.console();
  run.errors = json.errors();
  return run;
}

// The level file fragment around the text of the "events" elements.
inline std::string levelFile(std::string_view events) {
  std::string text = "{\n   \"levelData\":{\n      \"events\":[";
  text += events;
  if (!events.empty()) text += "\n      ";
  text += "]\n   }\n}";
  return text;
}

// One report of the reader as "JReaderErrors.txt" holds it.
inline std::string report(std::string_view message, int line) {
  return std::string(message) + "\r\n   Error occurred at line number " + std::to_string(line) + "\r\n\r\n";
}

// A cursor on the first element of the root's "events" (a copy: optional is false again).
inline JReader firstEvent(ParsedJson& json) {
  JReader cursor = json.cursor();
  cursor.enterList("events");
  cursor.optional = true;
  cursor.nextElement();
  cursor.enterElement();
  return cursor;
}

// A combat event whose "details" leave every setting at its start value, as the level file holds
// it; the combat and dispatch tests check against this one hand-written layout. monsters is the
// text of the "monsters" array.
inline std::string quietCombatEvent(int jsonLine, int eventId, std::string_view xy, bool randomMonster,
                                    std::string_view monsters) {
  return R"~(         {
            "general":{"json Line Number":")~" +
         std::to_string(jsonLine) + R"~(",
               "eventType":"Combat",
               "eventID":")~" +
         std::to_string(eventId) + R"~(",
               "xy":)~" + std::string(xy) + R"~(,
               "control":{
                  "facing":"Any/All Side(s)"
               }
            },
            "particular":{
               "distance":"Up Close",
               "direction":"In Front Of",
               "surprise":"Neither",
               "autoApproach":"false",
               "outdoors":"false",
               "monsterTreasure":"true",
               "partyNeverDies":"false",
               "noMagic":"true",
               "monsterMorale":"0",
               "turnModifier":"None",
               "randomMonster":")~" +
         (randomMonster ? "true" : "false") + R"~(",
               "partyGainsExp":"true",
               "sounds":{
                  "backgroundSounds":{},
                  "nightSounds":{},
                  "useNightMusic":"false",
                  "startTime":"1800",
                  "endTime":"600"
               },
               "monsters":)~" +
         std::string(monsters) + R"~(
            }
         })~";
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Design monster names for the built-in numbers 0, 1 and 2 (KOBOLD, GOBLIN and ORC).
inline void giveDesignMonsters(RunContext& ctx) { ctx.design.monsterNames = {"Rat King", "Greenskin", "Big Orc"}; }

inline void placeEvent(RunContext& ctx, int32_t x, int32_t y, int32_t id) { ctx.level.cellGrid->at(x, y).eventId = id; }

#define EXPECT_TARGET_DIALECT(text)                                  \
  do {                                                               \
    std::string why_;                                                \
    EXPECT_TRUE(::zorv::test::isTargetDialect((text), &why_)) << why_; \
  } while (0)

// Converts the events of the first level of tests/golden/<goldenCase>/input/design.json, whose
// files the golden runner checks byte for byte, for what the runner cannot see: the context after
// the events. The run is clean, and the case's expected level file is in the target dialect.
inline void convertGoldenLevelEvents(RunContext& ctx, std::string_view goldenCase, std::string_view levelFile) {
  SCOPED_TRACE(std::string(goldenCase));
  ParsedJson json(goldenFile(goldenCase, "input/design.json"));
  ASSERT_EQ(json.status(), 0) << "test input does not parse";
  JReader level = json.cursor();
  level.enterList("levels");
  level.optional = true;
  ASSERT_TRUE(level.nextElement());
  level.enterElement();
  ConsoleCapture capture;
  bool aborted = false;
  writeJson([&](JWriter& writer) {
    writer.openObject();
    writer.beginObject("levelData");
    try {
      convertLevelEvents(ctx, level, writer);
      writer.endObject();
      writer.endObject();
    } catch (const ConversionAbort&) {
      aborted = true;
    }
  });
  EXPECT_FALSE(aborted);
  EXPECT_EQ(json.errors(), "");
  EXPECT_EQ(capture.console(), "");
  EXPECT_TARGET_DIALECT(goldenFile(goldenCase, "expected/" + std::string(levelFile)));
}

}  // namespace zorv::test
