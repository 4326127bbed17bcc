#pragma once
// Runs the level conversion on an in-memory design, as the driver would, into a scratch folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "art/ArtMap.hpp"
#include "levels/Levels.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"
#include "TestSupport.hpp"

namespace zorv::test {

inline void loadArtMapText(RunContext& ctx, std::string_view text) {
  ScratchDir dir;
  writeFile(dir.file("ZORVArtMap.txt"), text);
  std::FILE* f = std::fopen(dir.file("ZORVArtMap.txt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  loadArtMap(ctx, f);
  std::fclose(f);
}

// A level object of a design, with every "config" key present unless the test changes it.
struct LevelSource {
  std::string id = "1";  // empty: no "id" member
  int width = 1;
  int height = 1;
  int overland = 0;
  std::string name;
  std::string artSlots = R"({"dungeon_combat":"none","wilderness_combat":"none","treasure":"","camp":""})";
  std::string restEvents = "[]";
  std::string entryPoints = "[]";
  std::string zones = "[]";
  std::string stepEvents = "[]";
  std::string mapGrid = "[]";
  std::string events = "[]";

  std::string text() const {
    std::string t = "{";
    if (!id.empty()) t += "\"id\":" + id + ",";
    t += "\"config\":{\"map_width\":" + std::to_string(width) + ",\"map_height\":" + std::to_string(height) +
         ",\"is_overland\":" + std::to_string(overland) + ",\"name\":\"" + name + "\",\"art_slots\":" + artSlots +
         ",\"rest_events\":" + restEvents + ",\"entry_points\":" + entryPoints + ",\"zones\":" + zones +
         ",\"step_events\":" + stepEvents + "},\"map_grid\":" + mapGrid + ",\"events\":" + events + "}";
    return t;
  }
};

inline std::string designOf(std::initializer_list<LevelSource> levels) {
  std::string t = "{\"levels\":[";
  bool first = true;
  for (const LevelSource& l : levels) {
    if (!first) t += ",";
    first = false;
    t += l.text();
  }
  return t + "]}";
}

inline size_t countOf(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class LevelConversion {
 public:
  explicit LevelConversion(std::string_view design, std::string_view artMap = "") : json_(design) {
    ctx.settings.outputFolder = out_.folder();
    ctx.design.buildDate = "Jan 2 2026";
    ctx.design.buildTime = "08:00:00";
    loadArtMapText(ctx, artMap);
  }

  // Converts the design's levels; the console text of the run is kept in console, a fatal
  // error's lines in fatal.
  void run() {
    JReader levels = json_.cursor();
    if (!levels.enterList("levels")) levels.rewind();
    // The level conversion never reads "global"; the designs here have none.
    JReader global = json_.cursor();
    global.optional = true;
    if (!global.enterObject("global")) global.rewind();
    ConsoleCapture capture;
    aborted = false;
    try {
      convertLevels(ctx, global, levels);
    } catch (const ConversionAbort&) {
      aborted = true;
    }
    console = capture.takeConsole();
    fatal = capture.takeErrors();
  }

  std::string file(std::string_view name) const { return readFile(out_.file(name)); }
  bool exists(std::string_view name) const { return std::filesystem::exists(out_.file(name)); }
  std::string errors() { return json_.errors(); }
  JReader cursor() { return json_.cursor(); }

  RunContext ctx;
  std::string console;
  std::string fatal;  // a fatal error's "Error: " lines
  bool aborted = false;

 private:
  ScratchDir out_;
  ParsedJson json_;
};

}  // namespace zorv::test
