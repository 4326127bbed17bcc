#include "driver/Driver.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/ArtMap.hpp"
#include "databases/Classes.hpp"
#include "databases/Monsters.hpp"
#include "databases/Spells.hpp"
#include "databases/items.hpp"
#include "driver/CommandLine.hpp"
#include "driver/LevelPictures.hpp"
#include "driver/Outputs.hpp"
#include "driver/RunContext.hpp"
#include "global/GlobalData.hpp"
#include "json/JReader.hpp"
#include "json/UseMarks.hpp"
#include "levels/LevelWorkers.hpp"
#include "levels/Levels.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"
#include "platform/Workers.hpp"
#include "driver/Watch.hpp"
#include "report/Report.hpp"

namespace zorv {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opened for reading, or none with the system's reason. Some systems open a folder like a file
// and only the first read fails: such an input must not pass for an empty one. A buffer given
// here (it must outlive the file) replaces the small default one.
FilePtr openForReading(const std::string& path, std::string& reason, std::vector<char>* buffer = nullptr) {
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    reason = systemReason(errno, "cannot be opened");
    return file;
  }
  if (buffer) std::setvbuf(file.get(), buffer->data(), _IOFBF, buffer->size());
  errno = 0;
  int c = std::fgetc(file.get());
  if (c != EOF) {
    std::ungetc(c, file.get());
  } else if (std::ferror(file.get())) {
    reason = systemReason(errno, "cannot be read");
    file.reset();
  }
  return file;
}

// The folder of the input: up to and including the last backslash or slash; a bare file name
// lives in the current folder.
std::string folderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A root list handed to a converter. When the list is missing the cursor has no current
// element, so the converter's walk visits nothing; true when entered (the caller leaves it).
bool enterRootList(JReader& cursor, const char* name) {
  if (cursor.enterList(name)) return true;
  cursor.rewind();
  return false;
}

void walkNames(JReader& cursor, const char* list) {
  if (!cursor.enterList(list)) return;
  cursor.forEachElement([](JReader& element) { (void)element.getString("name"); });
}

// Level files in the output folder that this design does not write are named on standard
// error: a design that lost levels leaves the earlier run's files beside the new ones, and
// they are the user's to remove.
// Returns how many level files the design writes.
int noteFilesOfEarlierRuns(const RunContext& ctx, const JReader& root) {
  std::vector<std::string> written;
  JReader levels(root);
  levels.optional = true;
  levels.forEachElement("levels", [&](JReader& level) {
    level.optional = true;
    written.push_back(format("Level%03d.txt", level.getInt("id")));
  });
  namespace fs = std::filesystem;
  std::vector<std::string> stale;
  std::error_code ec;
  const fs::path folder = fs::u8path(ctx.outputFolder.empty() ? std::string(".") : ctx.outputFolder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().u8string();
    int id = 0;
    char tail = 0;
    if (std::sscanf(name.c_str(), "Level%d.tx%c", &id, &tail) != 2 || tail != 't') continue;
    if (format("Level%03d.txt", id) != name) continue;
    if (std::find(written.begin(), written.end(), name) == written.end()) stale.push_back(name);
  }
  std::sort(stale.begin(), stale.end());
  for (const std::string& name : stale) {
    std::fprintf(stderr, "Note: %s%s is left from an earlier run: this design has no level of that id (the file was not changed)\n",
                 ctx.outputFolder.c_str(), name.c_str());
  }
  std::sort(written.begin(), written.end());
  return static_cast<int>(std::unique(written.begin(), written.end()) - written.begin());
}

// How far a run got, for what it says when it ends.
struct RunState {
  enum Reading { NotRead, InParse, Stopped, ReadToEnd } reading = NotRead;
  int32_t lines = 0;  // the reader's line counter when it stopped
  std::string designPath;
  std::string artMapPath;
  OutputFile diagnosticsFile;
  std::string reportPath;
  int levelFiles = 0;  // written by the run
};

std::string readingLine(const RunState& state, const Diagnostics& diagnostics);

// The tree gives a bare word at the end of a line the line after it (and an object the line of
// its brace): a member whose line does not hold its quoted name, where the line before does, is
// put on the line before. The design is read again for those lines only.
void placeOnNameLines(const std::string& path, std::vector<UseMarks::Unused>& unused) {
  std::vector<int32_t> wanted;
  for (const UseMarks::Unused& u : unused) {
    for (const int32_t at : {u.line, u.shadowedLine}) {
      wanted.push_back(at);
      wanted.push_back(at - 1);
    }
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::string ignored;
  FilePtr file = openForReading(path, ignored);
  if (!file) return;
  std::unordered_map<int32_t, std::string> lines;
  std::vector<char> block(1 << 16);
  int32_t line = 1;
  size_t next = 0;
  while (next < wanted.size() && wanted[next] < line) ++next;
  while (next < wanted.size()) {
    const size_t n = std::fread(block.data(), 1, block.size(), file.get());
    if (n == 0) break;
    for (size_t i = 0; i < n && next < wanted.size();) {
      const void* lf = std::memchr(block.data() + i, '\n', n - i);
      const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block.data()) : n;
      if (line == wanted[next]) lines[line].append(block.data() + i, end - i);
      if (!lf) break;
      if (line == wanted[next]) ++next;
      ++line;
      i = end + 1;
    }
  }
  auto holds = [&](int32_t at, const std::string& quoted) {
    auto it = lines.find(at);
    return it != lines.end() && it->second.find(quoted) != std::string::npos;
  };
  for (UseMarks::Unused& u : unused) {
    const std::string quoted = "\"" + u.name + "\"";
    if (!holds(u.line, quoted) && holds(u.line - 1, quoted)) --u.line;
    const std::string shadowed = "\"" + u.shadowed + "\"";
    if (!u.shadowed.empty() && !holds(u.shadowedLine, shadowed) && holds(u.shadowedLine - 1, shadowed)) --u.shadowedLine;
  }
}

// After the conversion: each member of the design that no lookup found, at its own line, with
// the name a lookup in the same object missed when it is near enough to be meant.
void reportUnusedMembers(const JReader& reader, const std::string& designPath) {
  const UseMarks* marks = reader.useMarks();
  if (!marks) return;
  std::vector<UseMarks::Unused> members = marks->unusedMembers(reader.doc());
  if (!members.empty()) placeOnNameLines(designPath, members);
  for (const UseMarks::Unused& unused : members) {
    std::string message = "member \"" + unused.name + "\" is not used";
    // A used twin explains the member better than any name a lookup missed.
    if (!unused.shadowed.empty()) {
      message += format("; it differs only in spaces or case from \"%s\" at line %d", unused.shadowed.c_str(),
                        unused.shadowedLine);
    } else if (!unused.suggestion.empty()) {
      message += "; did you mean \"" + unused.suggestion + "\"?";
    }
    reportProblem(Problem{ProblemKind::UnusedMember, unused.line, std::move(message)});
  }
}

using ListConverter = void (*)(RunContext&, JReader&);
constexpr std::pair<const char*, ListConverter> kDatabases[] = {
    {"monsters", convertMonsters}, {"spells", convertSpells}, {"items", convertItems}};

// From the cursor in "ZORVExport" (or where it would be) to the same place again.
void readBuildStamp(RunContext& ctx, JReader& stamp) {
  stamp.nextElement();
  stamp.enterElement();
  stamp.readString("Build Date", ctx.buildDate);
  stamp.readString("Build Time", ctx.buildTime);
  stamp.leave();
}

// What the levels take from the root members before them, read while the design is read: the
// steps of convertAll on a copy of the context that writes nothing. members: in "ZORVExport",
// then in each database's list.
void prepareEarlyLevels(RunContext& early, std::vector<JReader>& members) {
  RunContext scratch = early.forOneLevel();
  scratch.discardOutputs = true;
  readBuildStamp(scratch, members[0]);
  for (size_t i = 0; i < std::size(kDatabases); ++i) kDatabases[i].second(scratch, members[i + 1]);
  early.buildDate = scratch.buildDate;
  early.buildTime = scratch.buildTime;
  early.artMapPromptShown = scratch.artMapPromptShown;
  early.designMonsterNames = std::move(scratch.designMonsterNames);
  early.designItems = std::move(scratch.designItems);
}

// Each lexer and each level converted while the design is read holds a few MB of its own: fewer
// of them for a smaller design keep its memory near its size, at no cost in time.
constexpr uintmax_t kInputPerThread = uintmax_t{12} << 20;

void convertAll(RunContext& ctx, const RunOptions& options, JReader& reader, OutputFile& errorLog, FilePtr& input,
                RunState& state) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(state.designPath), ec);
  const auto threadsForSize = static_cast<unsigned>(std::clamp<uintmax_t>(ec ? 0 : size / kInputPerThread, 1, 64));
  ParseOptions parseOptions = ParseOptions::forProcessors(ctx.workerCount);
  parseOptions.lexers = std::min(parseOptions.lexers, threadsForSize);
  // With two processors or more, levels are converted as soon as they are read (not when uses
  // are marked: the marks must see the run's lookups only). On two, the reader lexes alone
  // and two workers take the levels whenever it leaves a processor free.
  std::unique_ptr<EarlyLevels> early;
  if (options.earlyLevels && ctx.workerCount > 1 && !state.diagnosticsFile.isOpen()) {
    if (ctx.workerCount == 2) parseOptions.lexers = 0;
    std::vector<std::string> rootNames{"ZORVExport"};
    for (const auto& database : kDatabases) rootNames.push_back(database.first);
    // Beside the reader and its lexers while it reads, which is what the run waits for; then the
    // lexers' processors and memory go to the levels.
    const unsigned spare = ctx.workerCount == 2 ? 2 : ctx.workerCount - 1 - parseOptions.lexers;
    const unsigned workers = std::max(1u, std::min(spare, threadsForSize));
    const unsigned workersAfter = std::min(ctx.workerCount, threadsForSize + parseOptions.lexers);
    early = std::make_unique<EarlyLevels>(ctx, reader, std::move(rootNames), prepareEarlyLevels, workers,
                                          std::max(workers, workersAfter));
    early->playedFlag = options.earlyLevelsPlayed;
    parseOptions.watcher = early.get();
    parseOptions.faultAhead = early->faultAhead();
    parseOptions.watchedList = "levels";
  }
  consolePrint("Reading ZORV file.....");
  state.reading = RunState::InParse;
  const int status = reader.parse(parseOptions);
  state.reading = status == 0 ? RunState::ReadToEnd : RunState::Stopped;
  state.lines = reader.lineCounter();
  input.reset();
  if (state.diagnosticsFile.isOpen()) reader.markUses();

  JReader c1(reader);
  c1.rewind();
  if (early) {
    early->parseEnded(c1);
    ctx.earlyLevels = early.get();
  }
  // The build stamp is taken as it is: whatever else it holds is not the design's.
  if (c1.enterList("ZORVExport")) c1.useWhole();
  readBuildStamp(ctx, c1);
  c1.leave();

  {
    JReader art(c1);
    walkNames(art, "art");
    JReader sounds(reader);
    walkNames(sounds, "sounds");
  }

  for (const auto& [name, convert] : kDatabases) {
    JReader cursor(c1);
    bool entered = enterRootList(cursor, name);
    convert(ctx, cursor);
    if (entered) cursor.leave();
  }

  {
    JReader levels(c1);
    bool levelsEntered = enterRootList(levels, "levels");
    JReader global(c1);
    bool globalEntered = global.enterObject("global");
    if (!globalEntered) global.rewind();
    convertLevels(ctx, global, levels);
    writeGlobalData(ctx, global);
    if (globalEntered) global.leave();
    if (levelsEntered) levels.leave();
  }

  {
    JReader global(c1);
    bool entered = global.enterObject("global");
    if (!entered) global.rewind();
    convertClasses(ctx, global);
    if (entered) global.leave();
  }

  if (!ctx.discardOutputs) state.levelFiles = noteFilesOfEarlierRuns(ctx, c1);
  reportUnusedMembers(reader, state.designPath);

  // Everything reported must be on disk before the run says it is done.
  errorLog.flush();
  if (!state.reportPath.empty()) {
    const Diagnostics& diagnostics = *runDiagnostics();
    writeReport(state.reportPath, ctx, c1,
                ReportSources{state.designPath, state.artMapPath, diagnostics.summary(readingLine(state, diagnostics))});
  }
  consolePrint(banner);
  consolePrint("\n");
  consolePrint("All Done.  Press Enter -->");
  consoleReadLine();
}

// The run's inputs, protected from its outputs while it lasts.
struct RunInputs {
  explicit RunInputs(std::vector<std::string> paths) { setRunInputs(std::move(paths)); }
  ~RunInputs() { setRunInputs({}); }
  RunInputs(const RunInputs&) = delete;
  RunInputs& operator=(const RunInputs&) = delete;
};

// An existing folder for --out, as the folder text the outputs are appended to.
std::string outputFolderOf(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(dir), ec);
  if (!fs::is_directory(status)) {
    const std::string reason = ec ? ec.message() : fs::exists(status) ? "Not a directory" : "No such file or directory";
    fatalError(format("Cannot open output folder '%s'", dir.c_str()), fileWhere(dir, reason) + "\n");
  }
  const char last = dir.back();
  return last == '/' || last == '\\' ? dir : dir + "/";
}

int run(const CommandLine& line, const RunOptions& options, RunState& state) {
  consolePrint(banner);
  consolePrint("\n");
  if (!line.error.empty()) fatalError(line.error);
  if (line.designs.size() != 1) fatalError("No input file specified");
  const std::string& path = line.designs[0];
  state.designPath = path;
  state.artMapPath = folderOf(path) + "ZORVArtMap.txt";
  state.reportPath = line.reportPath;
  if (!line.diagnosticsPath.empty()) {
    // Opened first, so that every failure after this one is in it; never over an input.
    RunInputs inputs({path, state.artMapPath});
    if (!state.diagnosticsFile.open(line.diagnosticsPath, line.diagnosticsPath, OutputFile::Mode::Raw)) {
      fatalError(format("Cannot open output file '%s'", line.diagnosticsPath.c_str()),
                 fileWhere(line.diagnosticsPath, state.diagnosticsFile.openFailure()) + "\n");
    }
  }
  // The reader takes the input 1000 bytes at a time: a large stdio buffer behind it spares
  // most of the system calls.
  std::vector<char> inputBuffer(1 << 18);
  std::string reason;
  FilePtr input = openForReading(path, reason, &inputBuffer);
  if (!input) fatalError("Cannot open input file", fileWhere(path, reason) + "\n");

  RunContext ctx;
  ctx.inputFolder = folderOf(path);
  ctx.workerCount = options.workers ? options.workers : processorCount();
  ctx.discardOutputs = line.check;
  LevelPictures pictures;
  if (!line.reportPath.empty()) ctx.levelPictures = &pictures;
  const std::string& artMapPath = state.artMapPath;
  {
    FilePtr artMap = openForReading(artMapPath, reason);
    if (!artMap) {
      fatalError("Cannot open'ZORVArtMap.txt' in the same folder as the 'json' file",
                 fileWhere(artMapPath, reason) + "\n");
    }
    loadArtMap(ctx, artMap.get());
  }
  ctx.outputFolder = line.outDir.empty() ? ctx.inputFolder : outputFolderOf(line.outDir);
  // The diagnostics file is no output of the conversion either.
  std::vector<std::string> kept{path, artMapPath};
  if (!line.diagnosticsPath.empty()) kept.push_back(line.diagnosticsPath);
  RunInputs inputs(std::move(kept));

  OutputFile errorLog;
  JReader reader(input.get(), &errorLog);
  createOutput(ctx, errorLog, "JReaderErrors.txt", OutputFile::Mode::Text);

  try {
    convertAll(ctx, options, reader, errorLog, input, state);
  } catch (const ConversionAbort&) {
    if (state.reading == RunState::InParse) state.lines = reader.lineCounter();
    reader.release();
    fatalError("JReader error");
  }

  reader.release();
  errorLog.close();
  std::fflush(stdout);
  return (line.strict || line.check) && reportedProblems() > 0 ? kExitProblems : kExitDone;
}

// The first problem of a kind, or null.
const Problem* firstOf(const Diagnostics& diagnostics, ProblemKind kind) {
  for (const Problem& p : diagnostics.problems()) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

// How far the design was read, for the summary.
std::string readingLine(const RunState& state, const Diagnostics& diagnostics) {
  switch (state.reading) {
    case RunState::NotRead:
      return "ConvertZORV: the design was not read\n";
    case RunState::ReadToEnd:
      return format("ConvertZORV: the design was read to its end (%d %s)\n", state.lines,
                    state.lines == 1 ? "line" : "lines");
    case RunState::InParse:
    case RunState::Stopped:
      break;
  }
  const Problem* stop = firstOf(diagnostics, state.reading == RunState::InParse ? ProblemKind::Fatal
                                                                                 : ProblemKind::ReadingStopped);
  if (!stop) return format("ConvertZORV: reading stopped at line %d\n", state.lines);
  return format("ConvertZORV: reading stopped at line %d: ", stop->line) + stop->message + "\n";
}

// The summary on standard error, and the diagnostics file when asked for; false when that file
// could not be written.
bool finishDiagnostics(RunState& state, const Diagnostics& diagnostics) {
  const std::string summary = diagnostics.summary(readingLine(state, diagnostics));
  std::fwrite(summary.data(), 1, summary.size(), stderr);
  std::fflush(stderr);
  if (!state.diagnosticsFile.isOpen()) return true;
  try {
    state.diagnosticsFile.write(diagnostics.fileText(state.designPath, state.artMapPath));
    state.diagnosticsFile.close();
  } catch (const ConversionAbort&) {
    return false;
  }
  return true;
}

// One conversion of the command line's design, from its banner to its summary.
WatchedRun convertOnce(const CommandLine& line, const RunOptions& options) {
  clearReportedProblems();
  Diagnostics diagnostics;
  setRunDiagnostics(&diagnostics);
  RunState state;
  int status = kExitFatal;
  try {
    status = run(line, options, state);
  } catch (const ConversionAbort&) {
    status = kExitFatal;
  } catch (const std::bad_alloc&) {
    // A design too large for this machine ends like any other fatal problem, not with a crash.
    try {
      fatalError("Out of memory");
    } catch (const ConversionAbort&) {
    }
    status = kExitFatal;
  }
  std::fflush(stdout);
  if (!finishDiagnostics(state, diagnostics)) status = kExitFatal;
  setRunDiagnostics(nullptr);
  WatchedRun outcome{status, static_cast<int>(diagnostics.problems().size()), state.levelFiles, {}};
  if (const Problem* fatal = firstOf(diagnostics, ProblemKind::Fatal)) {
    outcome.fatal = fatal->message;
    --outcome.problems;
  }
  return outcome;
}

}  // namespace

int runConverter(const std::vector<std::string>& args, const RunOptions& options) {
  const CommandLine line = parseCommandLine(args);
  if (line.help && line.error.empty()) {
    consolePrint(usageText());
    std::fflush(stdout);
    return kExitDone;
  }
  if (line.version && line.error.empty()) {
    consolePrintf("%s\n", banner.data());
    std::fflush(stdout);
    return kExitDone;
  }
  // Watching, nobody is there to press Enter.
  allowConsoleWaits(!line.noPause && !line.watch);
  if (!line.watch || !line.error.empty() || line.designs.size() != 1) return convertOnce(line, options).status;
  const std::string& design = line.designs[0];
  InputWatch watch({design, folderOf(design) + "ZORVArtMap.txt"});
  const WatchedRun first = convertOnce(line, options);
  watch.run(first, [&] { return convertOnce(line, options); });
}

}  // namespace zorv
