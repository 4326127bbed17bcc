#pragma once
// Helpers for the event checks the golden runner cannot make: a converter's API, or the context
// a level's events leave, on the designs of the golden cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DialectCheck.hpp"
#include "events/EventDispatch.hpp"
#include "golden/GoldenFiles.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {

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

inline void placeEvent(RunContext& ctx, int32_t x, int32_t y, int32_t id) { ctx.level.cellGrid->at(x, y).eventId = id; }

// Converts the events of one level object inside the level file's own nesting (root object,
// "levelData"); false when the run stopped.
inline bool convertEventsOfLevel(RunContext& ctx, JReader& level) {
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
  return !aborted;
}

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
  EXPECT_TRUE(convertEventsOfLevel(ctx, level));
  EXPECT_EQ(json.errors(), "");
  EXPECT_EQ(capture.console(), "");
  EXPECT_TARGET_DIALECT(goldenFile(goldenCase, "expected/" + std::string(levelFile)));
}

// The id counter each level of tests/golden/<goldenCase>/input/design.json leaves after its
// events, the levels converted in turn in one context as a run converts them. Only the services
// of a small town show it in a level file.
inline std::vector<int32_t> nextEventIdsByLevel(std::string_view goldenCase) {
  SCOPED_TRACE(std::string(goldenCase));
  ParsedJson json(goldenFile(goldenCase, "input/design.json"));
  EXPECT_EQ(json.status(), 0) << "test input does not parse";
  JReader design = json.cursor();
  RunContext ctx;
  ConsoleCapture capture;
  std::vector<int32_t> next;
  design.forEachElement("levels", [&](JReader& level) {
    EXPECT_TRUE(convertEventsOfLevel(ctx, level)) << "level " << next.size() + 1;
    next.push_back(ctx.level.nextEventId);
  });
  return next;
}

}  // namespace zorv::test
