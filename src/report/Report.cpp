/*
 * Gathers a run's level maps, problems, counts and output file sizes into one JSON object and
 * writes it into a page together with the script that shows it. writeReport drives the work:
 * levelJson fills one LevelPart per level, perhaps on several threads, the rest of the data is
 * built after that, and writePage puts the pieces out in order. Problems are tied to levels by
 * line number alone, through a sorted list of landmarks. The run's output files must be finished
 * before writeReport is called, because their sizes and the party's start are read back from disk.
 */
#include "report/Report.hpp"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/JReader.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"
#include "platform/Workers.hpp"
#include "report/PageCode.hpp"
#include "report/PageText.hpp"
#include "report/Sha256.hpp"
#include "run/LevelPictures.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

namespace fs = std::filesystem;

// Names and messages longer than this are cut on the page: a hostile design's megabyte name must
// not make a megabyte legend.
constexpr size_t kTextRoom = 240;
constexpr size_t kLineRoom = 160;  // a design line shown beside its problem

// A small file's bytes: the global data file, read back for the party's start.
bool readWhole(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  text.clear();
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  // fread returns 0 both at the end and on an error, so ferror has to tell them apart while the
  // file is still open. On false the text may hold a part of the file.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// The lines wanted of a file (sorted, distinct), each cut to kLineRoom bytes.
std::unordered_map<int32_t, std::string> linesOf(const std::string& path, std::vector<int32_t> wanted) {
  // One forward pass in 1 MiB blocks, counting lines from 1 and stopping once the last wanted line
  // has ended. A line past the end of the file, or a file that does not open, is simply absent
  // from the result.
  std::unordered_map<int32_t, std::string> lines;
  // The single index next relies on this order. A duplicate would leave next on a line already
  // passed, and no later line would ever match.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (wanted.empty()) return lines;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return lines;
  std::vector<char> block(1 << 20);
  int32_t line = 1;
  // Numbers below 1 can never equal the line counter and would block the ones after them, so they
  // are stepped over first.
  size_t next = 0;
  while (next < wanted.size() && wanted[next] < line) ++next;
  while (next < wanted.size()) {
    const size_t n = std::fread(block.data(), 1, block.size(), file);
    if (n == 0) break;
    for (size_t i = 0; i < n && next < wanted.size();) {
      const void* lf = std::memchr(block.data() + i, '\n', n - i);
      const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block.data()) : n;
      if (line == wanted[next]) {
        std::string& text = lines[line];
        // A line may span two blocks, so its text is appended in pieces. The 8 extra bytes let
        // appendJsonString, called later with kLineRoom as its limit, see that an unindented long
        // line goes on and mark the cut.
        if (text.size() < kLineRoom + 8) text.append(block.data() + i, std::min(end - i, kLineRoom + 8));
      }
      // Without a line end in the rest of the block, line and next stay as they are and the next
      // block continues the same line.
      if (!lf) break;
      if (line == wanted[next]) ++next;
      ++line;
      i = end + 1;
    }
  }
  std::fclose(file);
  return lines;
}

// Counts on a rewound copy, since the caller's reader is const and may stand anywhere.
int32_t countOf(const JReader& root, const char* list) {
  JReader cursor(root);
  cursor.rewind();
  cursor.optional = true;
  int32_t n = 0;
  cursor.forEachElement(list, [&](JReader&) { ++n; });
  return n;
}

// The first line after the design's list of levels (the line of the root member after it), or
// none: problems after it belong to no level.
int32_t lineAfterLevels(const JReader& root) {
  const JDocument& doc = root.doc();
  const JNode& top = doc.nodes[doc.root];
  if (!top.members()) return INT32_MAX;
  bool seen = false;
  for (NodeId m = doc.lists[top.members()].first; m; m = doc.nodes[m].next) {
    const JNode& n = doc.nodes[m];
    // A member that holds a list takes its line from that list, a plain value from its own node.
    // The mask clears the sign bit, so the line is never negative.
    const int32_t line = (n.members() ? doc.lists[n.members()].line : n.elements() ? doc.lists[n.elements()].line : n.line) &
                         INT32_MAX;
    // Tested before seen is set, so the "levels" member cannot answer for itself. With "levels"
    // last or absent the result is INT32_MAX, which puts every problem line before the end.
    if (seen && line > 0) return line;
    if (root.nameOf(n) == "levels") seen = true;
  }
  return INT32_MAX;
}

// The party's start, read back from the global data file as written.
struct PartyStart {
  // Set only when all three keys were found; otherwise the page gets null instead of a half-read
  // start.
  bool read = false;
  int32_t level = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t facing = 0;  // 0 north, 1 east, 2 south, 3 west
};

// Looks for the key from position at onward and reads the decimal number right behind it.
// Afterwards at stands just past the key, or is npos when the key is missing. Text that is no
// number gives 0 with at still valid, so callers must test at, not the value.
int32_t integerAfter(std::string_view text, std::string_view key, size_t& at) {
  at = text.find(key, at);
  if (at == std::string_view::npos) return 0;
  at += key.size();
  int32_t value = 0;
  std::from_chars(text.data() + at, text.data() + text.size(), value);
  return value;
}

// Each search begins where the one before stopped, so the keys are found only in the order
// startLevel, startXY, startFacing.
PartyStart partyStartIn(std::string_view text) {
  PartyStart start;
  size_t at = 0;
  start.level = integerAfter(text, "\"startLevel\":\"", at);
  if (at == std::string_view::npos) return start;
  start.x = integerAfter(text, "\"startXY\":[", at);
  if (at == std::string_view::npos) return start;
  // For "startXY":[12,7] at stands on the 1 here; the comma is sought from there, and the next
  // call takes that comma as its key and reads 7.
  const size_t comma = text.find(',', at);
  if (comma == std::string_view::npos) return start;
  at = comma;
  start.y = integerAfter(text, ",", at);
  start.facing = integerAfter(text, "\"startFacing\":\"", at);
  start.read = at != std::string_view::npos;
  return start;
}

// One level's part of the page's data.
struct LevelPart {
  // Not owned: the picture must outlive the part, as writePage still reads its cells and
  // typeCounts holds views of its event types.
  const LevelPicture* level = nullptr;
  // The level's data: what comes before its cells and after them (the cells are written from the
  // picture itself).
  std::string json;
  std::string afterCells;
  std::vector<std::pair<std::string_view, int32_t>> typeCounts;  // the events by type
};

// Fills json up to the opening quote of the cells and begins afterCells with the closing one. The
// cells go between them unescaped, so they must already be characters a JSON string can hold as
// they stand. Only this part is written to, which lets several parts be filled at once.
void levelJson(LevelPart& part) {
  const LevelPicture& l = *part.level;
  std::string& out = part.json;
  out += "{\"file\":";
  appendJsonString(out, format("Level%03d.txt", l.id), kTextRoom);
  out += format(",\"id\":%d,\"line\":%d,\"w\":%d,\"h\":%d,\"overland\":%d,\"name\":", l.id, l.line, l.width, l.height,
                l.overland);
  appendJsonString(out, l.name, kTextRoom);
  auto list = [&](const char* name, const std::vector<std::string>& texts) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) out += ',';
      appendJsonString(out, texts[i], kTextRoom);
    }
    out += ']';
  };
  out += ",\"walls\":[";
  for (size_t i = 0; i < l.walls.size(); ++i) {
    if (i) out += ',';
    out += '[';
    appendJsonString(out, l.walls[i].wallFile, kTextRoom);
    out += ',';
    appendJsonString(out, l.walls[i].doorFile, kTextRoom);
    out += ',';
    appendJsonString(out, l.walls[i].overlayFile, kTextRoom);
    out += ']';
  }
  out += ']';
  list("backs", l.backgrounds);
  list("bd", l.backdrops);
  list("blocks", l.blocks);
  out += ",\"zones\":[";
  for (size_t i = 0; i < l.zones.size(); ++i) {
    if (i) out += ',';
    out += format("[%d,", l.zones[i].first);
    appendJsonString(out, l.zones[i].second, kTextRoom);
    out += ']';
  }
  out += "],\"entries\":[";
  for (size_t i = 0; i < l.entries.size(); ++i) {
    if (i) out += ',';
    out += format("[%d,", l.entries[i].index);
    appendJsonString(out, l.entries[i].facing, kTextRoom);
    out += format(",%d,%d]", l.entries[i].x, l.entries[i].y);
  }
  // Every cell of the map, row by row (no coordinates needed), as the level's writer left them.
  out += "],\"cells\":\"";
  // The events, their types and triggers as rows of the level's tables of them.
  std::vector<std::string_view> types, triggers;
  // Gives the row of a text, adding it at the end when it is new: types A, B, A become rows 0, 1,
  // 0. An equal address counts as a match before any characters are compared.
  auto rowOf = [](std::vector<std::string_view>& table, std::string_view text) {
    for (size_t i = 0; i < table.size(); ++i) {
      if (table[i].data() == text.data() || table[i] == text) return static_cast<int32_t>(i);
    }
    table.push_back(text);
    return static_cast<int32_t>(table.size() - 1);
  };
  std::string& after = part.afterCells;
  after += "\",\"events\":[";
  // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char number[16];
  auto number6 = [&](const int32_t (&values)[6]) {
    after += '[';
    for (int k = 0; k < 6; ++k) {
      if (k) after += ',';
      after.append(number, static_cast<size_t>(std::to_chars(number, number + sizeof number, values[k]).ptr - number));
    }
    after += ']';
  };
  for (size_t i = 0; i < l.events.size(); ++i) {
    const PictureEvent& e = l.events[i];
    if (i) after += ',';
    const int32_t type = rowOf(types, e.type);
    // typeCounts grows in step with types, so a row equal to its size is one that rowOf has just
    // added.
    if (static_cast<size_t>(type) == part.typeCounts.size()) part.typeCounts.emplace_back(e.type, 0);
    ++part.typeCounts[static_cast<size_t>(type)].second;
    // The second and third numbers are rows of the "types" and "triggers" arrays written below,
    // which must therefore keep the order of the tables.
    number6({e.id, type, rowOf(triggers, e.trigger), e.x, e.y, e.line});
  }
  after += "],\"types\":[";
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) after += ',';
    appendJsonString(after, types[i], kTextRoom);
  }
  after += "],\"triggers\":[";
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (i) after += ',';
    appendJsonString(after, triggers[i], kTextRoom);
  }
  after += "]}";
}

// Where in the design a problem's line lies: the nearest level or event that starts at or before
// it (a level's cells come before its events).
struct Landmark {
  int32_t line;
  int32_t level;  // the level's id
  int32_t event;  // -1: no event
  // Compares lines only, so a stable sort keeps entries of the same line in the order they were
  // added, a level ahead of its events.
  bool operator<(const Landmark& other) const { return line < other.line; }
};

const char* kindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::MissingData:
      return "missing data";
    case ProblemKind::DataValue:
      return "other data reports";
    case ProblemKind::ArtMapping:
      return "art mappings";
    case ProblemKind::ArtMapFile:
      return "art map file";
    case ProblemKind::ReadingStopped:
      return "reading stopped";
    case ProblemKind::UnusedMember:
      return "unused members";
    case ProblemKind::Fatal:
      return "fatal";
  }
  return "other";
}

// Under a temporary name beside it, put in place whole: a failure halfway leaves the page of the
// run before, never half a page.
void writePage(const std::string& path, const ReportSources& sources, const std::string& data,
               const std::vector<LevelPart>& parts) {
  std::string reason;
  // Asked before the file is opened, with both input paths at hand, so a refused path is not
  // touched.
  if (!outputMayBeWritten(path, {sources.designPath, sources.artMapPath}, reason)) {
    fatalError(format("Cannot open output file '%s'", path.c_str()), fileWhere(path, reason) + "\n");
  }
  OutputFile page;
  if (!page.open(path, path, OutputFile::Mode::Raw, OutputFile::Options{0, OutputFile::Placing::Later, nullptr})) {
    fatalError(format("Cannot open output file '%s'", path.c_str()));
  }
  page.write(kPageHead);
  // The hash is taken from the same constant that is written as the script below; if the two ever
  // differed, the hash would no longer match the script.
  page.write(sha256Base64(kPageScript));
  page.write(kPageHeadEnd);
  page.write(kPageStyle);
  page.write(kPageBody);
  page.write(data);
  for (size_t i = 0; i < parts.size(); ++i) {
    // The data ends inside the open "levels" array, so the parts need commas only between them,
    // and the "]}" after the loop closes the array and the whole object.
    if (i) page.write(',');
    page.write(parts[i].json);
    page.write(parts[i].level->cells);
    page.write(parts[i].afterCells);
  }
  page.write("]}");
  page.write(kPageScriptStart);
  page.write(kPageScript);
  page.write(kPageEnd);
  page.close();
  if (!page.place()) {
    // Kept at once, because the calls that build the message may change errno.
    const int error = errno;
    fatalError(format("Cannot write output file '%s'", path.c_str()),
               fileWhere(path, systemReason(error, "cannot be replaced")) + "\n");
  }
}

std::string outputFolderText(const RunContext& ctx) { return ctx.settings.outputFolder.empty() ? "." : ctx.settings.outputFolder; }

}  // namespace

void writeReport(const std::string& path, const RunContext& ctx, const JReader& root, const ReportSources& sources) {
  // One map per level file: a file written twice holds its last level, which stands where that
  // one does.
  std::vector<LevelPart> parts;
  if (ctx.levelPictures) {
    for (const LevelPicture* picture : ctx.levelPictures->inOrder()) {
      // Pictures with ids 3, 5, 3 leave the parts 5, 3: the earlier 3 is dropped and the later one
      // is added at the end.
      parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const LevelPart& p) { return p.level->id == picture->id; }),
                  parts.end());
      parts.push_back(LevelPart{picture, {}, {}, {}});
    }
  }
  std::vector<std::string> files;
  for (const LevelPart& part : parts) files.push_back(format("Level%03d.txt", part.level->id));
  // A large design's maps are most of the page: their data is made side by side.
  std::atomic<size_t> next{0};
  // fetch_add hands out each index once, so no two threads fill the same part and no lock is
  // needed. The vector must not grow or shrink while this runs.
  auto work = [&](unsigned) {
    for (size_t i; (i = next.fetch_add(1)) < parts.size();) levelJson(parts[i]);
  };
  // At least two levels per thread: 8 workers and 6 levels give 3, the calling thread and two
  // more. A single level gives 0 and is done without any threads.
  const unsigned want = static_cast<unsigned>(std::min<size_t>(std::max(1u, ctx.settings.workerCount), parts.size() / 2));
  WorkerThreads threads;
  // The calling thread takes its share too. However few threads start, the shared index sees to it
  // that every level is done, and the join has to come before the parts are read.
  if (want > 1 && threads.start(want - 1, work) > 0) {
    work(0);
    threads.join();
  } else {
    work(0);
  }

  const Diagnostics* diagnostics = sources.diagnostics;
  // A static empty list lets problems be a reference even when there are no diagnostics.
  static const std::vector<Problem> kNone;
  const std::vector<Problem>& problems = diagnostics ? diagnostics->problems() : kNone;
  std::vector<int32_t> designLines, artMapLines;
  for (const Problem& p : problems) {
    // A problem without a positive line belongs to no place in a file, so no text is fetched for
    // it.
    if (p.line > 0) (p.inArtMap ? artMapLines : designLines).push_back(p.line);
  }

  std::vector<Landmark> landmarks;
  std::map<std::string, int32_t> eventTypes;
  for (const LevelPart& part : parts) {
    const LevelPicture& l = *part.level;
    for (const auto& [type, n] : part.typeCounts) eventTypes[std::string(type)] += n;
    // Landmarks serve only problems with a design line. The type totals above are needed either
    // way, so the loop goes on.
    if (designLines.empty()) continue;
    landmarks.push_back(Landmark{l.line, l.id, -1});
    for (const PictureEvent& e : l.events) landmarks.push_back(Landmark{e.line, l.id, e.id});
  }
  std::stable_sort(landmarks.begin(), landmarks.end());
  const int32_t levelsEnd = lineAfterLevels(root);
  // The line lists are moved away here, so any test of them, like the one in the loop above, has
  // to come earlier.
  const auto designText = linesOf(sources.designPath, std::move(designLines));
  const auto artMapText = linesOf(sources.artMapPath, std::move(artMapLines));

  std::string data;
  data.reserve(1 << 16);
  data += "{\"version\":";
  appendJsonString(data, converterVersion, kTextRoom);
  data += ",\"design\":";
  // Paths get four times the usual room, 960 bytes, before they are cut.
  appendJsonString(data, sources.designPath, kTextRoom * 4);
  data += ",\"artMap\":";
  appendJsonString(data, sources.artMapPath, kTextRoom * 4);
  data += ",\"stamp\":";
  appendJsonString(data, ctx.design.buildDate + " " + ctx.design.buildTime, kTextRoom);
  data += ",\"check\":";
  data += ctx.settings.discardOutputs ? "true" : "false";
  data += ",\"folder\":";
  appendJsonString(data, outputFolderText(ctx), kTextRoom * 4);
  data += format(",\"counts\":{\"monsters\":%d,\"spells\":%d,\"items\":%d,\"levels\":%d}", countOf(root, "monsters"),
                 countOf(root, "spells"), countOf(root, "items"), countOf(root, "levels"));
  data += ",\"eventTypes\":[";
  bool first = true;
  // The map is ordered by key, so the types come out sorted by name, each with its total over all
  // the levels kept.
  for (const auto& [type, n] : eventTypes) {
    if (!first) data += ',';
    first = false;
    data += '[';
    appendJsonString(data, type, kTextRoom);
    data += format(",%d]", n);
  }
  data += "],\"summary\":";
  appendJsonString(data, sources.summary, kTextRoom * 8);  // its frequent message may quote a long name
  data += ",\"files\":[";
  // With outputs discarded the list stays empty, so files left by an earlier run are not reported
  // as this one's.
  if (!ctx.settings.discardOutputs) {
    std::vector<std::string> outputs{"monsters.txt", "spells.txt", "items.txt"};
    outputs.insert(outputs.end(), files.begin(), files.end());
    for (const char* name : {"GlobalData.txt", "Classes.txt", "JReaderErrors.txt"}) outputs.emplace_back(name);
    for (size_t i = 0; i < outputs.size(); ++i) {
      std::error_code ec;
      const uintmax_t size = fs::file_size(fs::u8path(ctx.settings.outputPath(outputs[i])), ec);
      if (i) data += ',';
      data += '[';
      appendJsonString(data, outputs[i], kTextRoom);
      // A size that cannot be read, as for a file that does not exist, is written as -1; the error
      // code form of file_size keeps this from throwing.
      data += ec ? ",-1]" : format(",%llu]", static_cast<unsigned long long>(size));
    }
  }
  data += "],\"start\":";
  std::string global;
  // The file is read only when outputs are kept; a failed read gives the default PartyStart, whose
  // read is false.
  const PartyStart start = !ctx.settings.discardOutputs && readWhole(ctx.settings.outputPath("GlobalData.txt"), global)
                               ? partyStartIn(global)
                               : PartyStart{};
  data += start.read ? format("[%d,%d,%d,%d]", start.level, start.x, start.y, start.facing) : "null";
  data += ",\"kinds\":[";
  // Written in enum order, because each problem row below gives its kind as an index into this
  // array.
  for (int k = 0; k < kProblemKinds; ++k) {
    if (k) data += ',';
    appendJsonString(data, kindName(static_cast<ProblemKind>(k)), kTextRoom);
  }
  data += "],\"problems\":[";
  for (size_t i = 0; i < problems.size(); ++i) {
    const Problem& p = problems[i];
    if (i) data += ',';
    data += format("[%d,%d,%d,", static_cast<int>(p.kind), p.line, p.inArtMap ? 1 : 0);
    appendJsonString(data, p.message, kTextRoom * 2);
    data += ',';
    const auto& texts = p.inArtMap ? artMapText : designText;
    auto text = texts.find(p.line);
    // A line that could not be read back becomes an empty string, so the row keeps its number of
    // fields.
    appendJsonString(data, text == texts.end() ? std::string_view() : trimmedLine(text->second), kLineRoom);
    int32_t level = -1, event = -1;
    // Lines at or after the end of the levels keep -1 for both, or the last event of the last
    // level would claim them.
    if (!p.inArtMap && p.line > 0 && p.line < levelsEnd) {
      auto at = std::upper_bound(landmarks.begin(), landmarks.end(), Landmark{p.line, 0, 0});
      if (at != landmarks.begin()) {
        --at;
        level = at->level;
        event = at->event;
      }
    }
    data += format(",%d,%d]", level, event);
  }
  // Left open on purpose: writePage adds the levels piece by piece, so their maps are not copied
  // into this string.
  data += "],\"levels\":[";

  writePage(path, sources, data, parts);
}

}  // namespace zorv
