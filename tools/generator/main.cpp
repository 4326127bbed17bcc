// The design generator: writes a synthetic design export ("design.json") and its art map
// ("ZORVArtMap.txt") from a seed, for tests, fuzz corpora and benchmarks. The JSON is laid out
// as the exporter lays it out: one member per line, three spaces per level, LF line ends. It is
// streamed straight to the file, so a design of hundreds of megabytes needs only a few kilobytes
// of memory.
//
//   generate_design --size tiny|small|medium|large|huge --mode valid|wild --seed N --out DIR
//                   [--types "Shop,Vault"] [--levels N] [--width N] [--height N] [--events N]
//                   [--indent spaces|tab|none]
//
// --indent tab and none give the dense layouts that other tools write (one tab per level, or
// no indentation at all); the lines, and so every line number, stay those of the default.
//
// valid: only the keys, phrases and values that the converter recognises; the run has no
//        fatal error and nothing to report.
// wild:  missing keys, unknown phrases, wrong letter case, empty texts, negative and huge
//        numbers, duplicate ids, names and members, bytes above 127, quotes and backslashes,
//        bare words, trailing commas, missing "details", a damaged art map. Still nothing
//        that ends the run on purpose (cells stay inside the grid, maps at most 100 wide, no
//        binary scripts, no "Null" or "Tour" events), so every output file is written.
//
// The files, lowest first: Rng (the random numbers), Sink (a buffered output file), Emitter (the
// JSON layout), Words (names that several sections draw), Members (members and the wild bends),
// Design (a design's size, names and shared draws, and the sections' order), Databases, Levels
// and Events (the sections), EventTable (one row per event type) with EventDetails (which writes
// a row), ArtMap, and this file, the command line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ArtMap.hpp"
#include "Design.hpp"
#include "EventTable.hpp"

namespace {

using gen::Names;

constexpr const char* kUsage =
    "usage: generate_design --size tiny|small|medium|large|huge --mode valid|wild\n"
    "                       --seed N --out DIR [--types \"Shop,Vault\"]\n"
    "                       [--levels N] [--width N] [--height N] [--events N]\n"
    "                       [--indent spaces|tab|none]\n"
    "Writes DIR/design.json and DIR/ZORVArtMap.txt. --types limits the event types\n"
    "(\"Null\" and \"Tour\", which stop every run, only when named there). --indent sets\n"
    "the indentation per level: three spaces (the default), one tab, or none.\n";

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "generate_design: %s\n%s", why, kUsage);
  std::exit(2);
}

int parseCount(const char* text, int lo, int hi, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < lo || v > hi) usage(what);
  return static_cast<int>(v);
}

// The table's own name of a type, or an empty one.
std::string_view knownType(std::string_view t) {
  for (const Names* names : {&gen::eventTypes(), &gen::stoppingTypes()}) {
    auto it = std::find(names->begin(), names->end(), t);
    if (it != names->end()) return *it;
  }
  return {};
}

Names parseTypes(const std::string& list) {
  Names types;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string_view t(list.data() + start, comma - start);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty()) {
      std::string_view name = knownType(t);
      if (name.empty()) {
        std::fprintf(stderr, "generate_design: unknown event type '%.*s'\n", static_cast<int>(t.size()), t.data());
        std::exit(2);
      }
      types.push_back(name);
    }
    start = comma + 1;
  }
  if (types.empty()) usage("--types names no event type");
  return types;
}

struct Options {
  std::string size, mode, out, types;
  uint64_t seed = 1;
  bool seedGiven = false;
  int levels = -1, width = -1, height = -1, events = -1;
  std::string_view indent = "   ";
};

// Takes the option a with its value v.
void setOption(Options& o, std::string_view a, const char* v) {
  if (a == "--size") o.size = v;
  else if (a == "--mode") o.mode = v;
  else if (a == "--out") o.out = v;
  else if (a == "--types") o.types = v;
  else if (a == "--seed") {
    char* end = nullptr;
    o.seed = std::strtoull(v, &end, 10);
    if (!end || *end != '\0') usage("--seed takes a number");
    o.seedGiven = true;
  } else if (a == "--levels") o.levels = parseCount(v, 0, 1000, "--levels takes 0 to 1000");
  else if (a == "--width") o.width = parseCount(v, 0, 100, "--width takes 0 to 100");
  else if (a == "--height") o.height = parseCount(v, 0, 100, "--height takes 0 to 100");
  else if (a == "--events") o.events = parseCount(v, 0, 100000, "--events takes 0 to 100000");
  else if (a == "--indent") {
    std::string_view form = v;
    if (form == "spaces") o.indent = "   ";
    else if (form == "tab") o.indent = "\t";
    else if (form == "none") o.indent = "";
    else usage("--indent takes spaces, tab or none");
  } else usage("unknown option");
}

// The preset named by --size with the counts that the options set.
gen::SizePreset chosenSize(const Options& o) {
  if (o.size.empty() || o.mode.empty() || o.out.empty() || !o.seedGiven) usage("--size, --mode, --seed and --out are required");
  const gen::SizePreset* preset = gen::findSize(o.size);
  if (!preset) usage("unknown size");
  if (o.mode != "valid" && o.mode != "wild") usage("unknown mode");
  gen::SizePreset chosen = *preset;
  if (o.levels >= 0) chosen.levels = o.levels;
  if (o.width >= 0) chosen.width = o.width;
  if (o.height >= 0) chosen.height = o.height;
  if (o.events >= 0) chosen.events = o.events;
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (i + 1 >= argc) usage("every option takes a value");
    setOption(o, a, argv[++i]);
  }
  const gen::SizePreset size = chosenSize(o);
  const bool wild = o.mode == "wild";

  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  if (ec) {
    std::fprintf(stderr, "generate_design: cannot create %s\n", o.out.c_str());
    return 1;
  }
  const std::string folder = o.out + "/";
  const Names types = o.types.empty() ? gen::eventTypes() : parseTypes(o.types);
  {
    gen::Sink json(folder + "design.json");
    gen::writeDesign(json, o.indent, o.seed, wild, size, types);
    json.close();
  }
  {
    gen::Sink map(folder + "ZORVArtMap.txt");
    gen::writeArtMap(map, wild);
    map.close();
  }
  return 0;
}
