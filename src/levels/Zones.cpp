/*
 * Turns the lists of a level's config into members of its JSON file: entry points, zones and step
 * events are read one element at a time into a small struct and written at once. Rest settings
 * come first, because readZoneRestSettings collects them into a vector that writeZones later
 * searches by zone id. Two lists also leave a trace outside the file: entry points go into the
 * level's directory entry, and zone ids and names into the level picture when the context has one.
 * The writer is shared, so the order of calls is the order of members in the file.
 */
#include "levels/Zones.hpp"

#include <utility>

#include "art/Pictures.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "json/NumberedName.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "run/LevelPictures.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

std::string upperFirst(std::string text) {
  // Changes a first letter from a to z and leaves the rest of the text alone: "north" becomes
  // "North", while "North", "1st" and an empty text come back as they are.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

EntryPoint readEntryPoint(JReader& element) {
  EntryPoint entry;
  element.readInt("id", entry.id);
  entry.facing = upperFirst(element.getString("facing"));
  entry.x = element.getInt("x");
  entry.y = element.getInt("y");
  return entry;
}

void writeEntryPoint(JWriter& writer, const EntryPoint& entry) {
  writer.oneLineElement([&] {
    writer.writeInt("index", entry.id);
    writer.writeString("facing", entry.facing);
    // The two coordinates are copied side by side because writeIntArray takes a pointer and a
    // count.
    const int32_t xy[2] = {entry.x, entry.y};
    writer.writeIntArray("xy", xy, 2);
  });
}

void writeZoneSounds(JWriter& writer) {
  // Nothing of the design enters here; design zones and extra zones get the same values.
  writer.beginObject("sounds");
  writer.writeBool("useNightMusic", false);
  writer.writeInt("startTime", 1800);
  writer.writeInt("endTime", 600);
  writer.endObject();
}

// A zone picture is named by a bare file name, so it is a small picture when named at all.
void writeZonePicture(const RunContext& ctx, JWriter& writer, std::string_view key, const std::string& name) {
  writePictureRef(ctx, writer, key, smallPicture(name));
}

// A zone without a rest setting of its own allows resting and has no rest event.
void writeRestEvent(JWriter& writer, const ZoneRestSetting* rest) {
  // The object and one of its members share the name "restEvent"; the inner one is the event's
  // number. Resting is written as an integer in both branches, not as a bool.
  writer.beginObject("restEvent");
  if (rest) {
    writer.writeInt("allowResting", rest->restingAllowed);
    writer.writeInt("restEvent", rest->restEvent);
    writer.writeInt("chance", rest->chance);
    writer.writeInt("everyMin", rest->minuteInterval);
    writer.writeInt("prevMinChecked", 9);
  } else {
    writer.writeInt("allowResting", 1);
    writer.writeInt("restEvent", 0);
    writer.writeInt("chance", 0);
    writer.writeInt("everyMin", 0);
    writer.writeInt("prevMinChecked", 0);
  }
  writer.endObject();
}

// Gives the first setting for the zone, so a later one with the same zone id has no effect. The
// result points into the caller's vector and holds as long as that is not changed; nullptr makes
// writeRestEvent use its defaults.
const ZoneRestSetting* findRestSetting(const ZoneRestSettings& rest, int32_t zoneId) {
  for (const ZoneRestSetting& setting : rest) {
    if (setting.zoneId == zoneId) return &setting;
  }
  return nullptr;
}

// One element of the design's "zones", held just long enough to be written and noted for the level
// picture.
struct DesignZone {
  int32_t id = 0;
  std::string message;
  std::string name;

  void read(JReader& element);
  void write(const RunContext& ctx, JWriter& writer, const ZoneRestSettings& rest, const ZoneArt& art) const;
};

void DesignZone::read(JReader& element) {
  id = element.getInt("id");
  message = element.getString("message");
  name = element.getString("name");
  // Needs the id read above: zone 3 without a name becomes "Zone 3". The filled-in name is also
  // what the level picture gets.
  if (name.empty()) name = format("Zone %d", id);
}

void DesignZone::write(const RunContext& ctx, JWriter& writer, const ZoneRestSettings& rest,
                       const ZoneArt& art) const {
  writer.beginElement();
  writer.openObject();
  writer.writeInt("id", id);
  writer.writeString("zoneMsg", message);
  writer.writeString("zoneName", name);
  writer.writeString("summonedMonster", "");
  writer.writeInt("addedTurningDifficulty", 0);
  writer.writeString("allowMap", "Area Mapping");
  writer.writeBool("AllowMagic", true);
  writer.writeBool("AllowAutoDarken", true);
  writer.writeString("indoorCombatArt", art.indoorCombatArt);
  writer.writeString("outdoorCombatArt", art.outdoorCombatArt);
  writeZoneSounds(writer);
  writeZonePicture(ctx, writer, "campArt", art.campPicture);
  writeZonePicture(ctx, writer, "treasurePicture", art.treasurePicture);
  // The lookup goes by id, so two design zones with the same id get the same rest setting.
  writeRestEvent(writer, findRestSetting(rest, id));
  writer.endObject();
}

// The target engine always has zones 9 to 16; they follow the design's zones, ids repeating
// when the design uses them too.
void writeExtraZone(JWriter& writer, int32_t id, const ZoneArt& art) {
  // Differs from a design zone in more than its fixed texts: it has no "campArt" or
  // "treasurePicture", and its name comes before its message.
  writer.beginElement();
  writer.openObject();
  writer.writeInt("id", id);
  writer.writeString("zoneName", format("Zone %d", id));
  writer.writeString("zoneMsg", "");
  writer.writeString("summonedMonster", "");
  writer.writeInt("addedTurningDifficulty", 0);
  writer.writeString("allowMap", "Area Mapping");
  writer.writeBool("AllowMagic", true);
  writer.writeBool("AllowAutoDarken", true);
  writer.writeString("indoorCombatArt", art.indoorCombatArt);
  writer.writeString("outdoorCombatArt", art.outdoorCombatArt);
  writeZoneSounds(writer);
  // Passes no setting on purpose of the fixed defaults: a rest setting for id 12 reaches a design
  // zone 12, but not the extra zone 12.
  writeRestEvent(writer, nullptr);
  writer.endObject();
}

// The id, event and step count stay texts from reading to writing, so they are not parsed as
// numbers on the way.
struct StepEvent {
  std::string id;
  std::string event;
  std::string steps;
  int32_t triggers[16] = {};

  void read(JReader& element);
  void write(JWriter& writer) const;
};

void StepEvent::read(JReader& element) {
  id = element.getString("id");
  event = element.getString("event_id");
  steps = element.getString("num_steps");
  // The names count from 1 and the array from 0: "enabled_zone_9" lands in triggers[8]. A member
  // that is missing leaves its trigger at the initial 0. The 16 here, in the array's size and in
  // the count given to writeIntArray must stay equal.
  for (int i = 0; i < 16; ++i) element.readInt(NumberedName("enabled_zone_", i + 1), triggers[i]);
}

void StepEvent::write(JWriter& writer) const {
  writer.beginElement();
  writer.openObject();
  writer.writeString("id", id);
  writer.writeString("event", event);
  writer.writeString("steps", steps);
  writer.writeIntArray("triggers", triggers, 16);
  writer.endObject();
}

}  // namespace

void ZoneRestSetting::read(JReader& element) {
  chance = element.getInt("encounter_percent_chance");
  restEvent = element.getInt("event_id");
  // In this list "id" is the zone that the setting belongs to; the event's own number is
  // "event_id".
  zoneId = element.getInt("id");
  minuteInterval = element.getInt("minute_interval");
  restingAllowed = element.getInt("resting_allowed");
}

ZoneRestSettings readZoneRestSettings(JReader& config) {
  ZoneRestSettings settings;
  // Each list is walked on a fresh cursor, so that a missing one is reported.
  JReader(config).forEachElement("rest_events", [&](JReader& element) {
    ZoneRestSetting setting;
    setting.read(element);
    settings.push_back(setting);
  });
  return settings;
}

void writeEntryPoints(JReader& config, JWriter& writer, LevelEntry& level) {
  writer.beginArray("entryPoints");
  JReader(config).forEachElement("entry_points", [&](JReader& element) {
    EntryPoint entry = readEntryPoint(element);
    // Written before the move below, which may leave the entry's texts empty.
    writeEntryPoint(writer, entry);
    level.entryPoints.push_back(std::move(entry));
  });
  writer.endArray();
}

void writeZones(const RunContext& ctx, JReader& config, JWriter& writer, const ZoneRestSettings& rest,
                const ZoneArt& art) {
  writer.beginArray("zones");
  JReader(config).forEachElement("zones", [&](JReader& element) {
    // Set before the element is read, so that the conversion's place is this zone's line while it
    // is read and written.
    conversionPlace().line = element.reportLine();
    DesignZone zone;
    zone.read(element);
    zone.write(ctx, writer, rest, art);
    // Uses the zone after read has filled in an empty name, so the picture and the file show the
    // same one. The context is const, but the picture it points to can still be added to.
    if (ctx.levelPicture) ctx.levelPicture->zones.emplace_back(zone.id, zone.name);
  });
  // Runs for all eight ids whatever the design holds: a design with 3 zones ends with 11 elements,
  // in the file and in the picture alike.
  for (int32_t id = 9; id <= 16; ++id) {
    writeExtraZone(writer, id, art);
    if (ctx.levelPicture) ctx.levelPicture->zones.emplace_back(id, format("Zone %d", id));
  }
  writer.endArray();
}

void writeStepEvents(JReader& config, JWriter& writer) {
  writer.beginArray("stepEvents");
  JReader(config).forEachElement("step_events", [&](JReader& element) {
    // A fresh struct for each element keeps triggers of one step event from carrying over into the
    // next.
    StepEvent step;
    step.read(element);
    step.write(writer);
  });
  writer.endArray();
}

}  // namespace zorv
