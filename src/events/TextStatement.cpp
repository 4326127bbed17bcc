// The Text Statement event.
#include <string>

#include "art/Pictures.hpp"
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"

namespace zorv {

namespace {

struct TextStatementRecord : EventRecord {
  int32_t waitForReturn = 0;  // never set by the source
  int32_t highlightText = 0;  // never set by the source
  int32_t forceBackup = 0;
  int32_t distance = 0;  // index into DistanceNames

  void read(const RunContext& ctx, JReader& eventCursor, JReader& details);
  void write(const RunContext& ctx, JWriter& writer) const;
};

constexpr int kMessages = 5;

std::string messageKey(int n, const char* what) {
  return "message_" + std::to_string(n) + "_" + what;
}

void TextStatementRecord::read(const RunContext& ctx, JReader& eventCursor, JReader& details) {
  readHeader(ctx, eventCursor, TextStatementEvent);

  std::string messages[kMessages];
  bool hitReturn[kMessages] = {};
  bool highlight[kMessages] = {};
  for (int n = 0; n < kMessages; ++n) messages[n] = details.getString(messageKey(n + 1, "text"));
  for (int n = 0; n < kMessages; ++n) details.loadBool(messageKey(n + 1, "hit_return"), hitReturn[n]);
  for (int n = 0; n < kMessages; ++n) details.loadBool(messageKey(n + 1, "highlight"), highlight[n]);

  // The messages become one text with the target's codes: "/b" and "/w" switch the highlight on
  // and off, "/n" breaks the line. An empty message leaves no trace.
  bool highlighted = false;
  for (int n = 0; n < kMessages; ++n) {
    if (messages[n].empty()) continue;
    if (highlight[n] != highlighted) text += highlight[n] ? "/b" : "/w";
    highlighted = highlight[n];
    text += messages[n];
    if (hitReturn[n]) text += "/n";
  }

  // The statement's picture comes from "details" alone.
  picture1 = PictureRef();
  details.loadBoolInt("force_backup_one_step", forceBackup);
  const std::string shownAt = details.getString("picture_distance");
  readPictureName(details, "picture", picture1);
  if (shownAt == "close") {
    distance = 0;
  } else if (shownAt == "nearby") {
    distance = 1;
  } else if (shownAt == "FarAway" || shownAt == "far away") {
    distance = 2;
  } else {
    details.reportError("Cannot determine Picture distance");
  }
}

void TextStatementRecord::write(const RunContext& ctx, JWriter& writer) const {
  writeHeader(ctx, writer);
  writer.beginObject("particular");
  writer.writeBool("waitForReturn", waitForReturn != 0);
  writer.writeBool("forceBackup", forceBackup != 0);
  writer.writeBool("highLightText", highlightText != 0);
  writer.writeEnum("distance", static_cast<uint32_t>(distance), DistanceNames);
  writer.endObject();
}

constexpr EventTypeRow kRows[] = {{"Text Statement", convertRecord<TextStatementRecord>}};

}  // namespace

EventTypeRows textStatementRows() { return kRows; }

}  // namespace zorv
