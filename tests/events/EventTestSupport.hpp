#pragma once
// Runs the event loop of one level object inside the level file's own nesting (root object,
// "levelData", "events"), so events stand at the depth and indentation of a real level file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "DialectCheck.hpp"
#include "TestSupport.hpp"
#include "driver/Fatal.hpp"
#include "driver/RunContext.hpp"
#include "events/EventRecord.hpp"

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
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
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
  run.stderrText = testing::internal::GetCapturedStderr();
  run.console = testing::internal::GetCapturedStdout();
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

inline void placeEvent(RunContext& ctx, int32_t x, int32_t y, int32_t id) { ctx.cellGrid->at(x, y).eventId = id; }

#define EXPECT_TARGET_DIALECT(text)                                  \
  do {                                                               \
    std::string why_;                                                \
    EXPECT_TRUE(::zorv::test::isTargetDialect((text), &why_)) << why_; \
  } while (0)

}  // namespace zorv::test
