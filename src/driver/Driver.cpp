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
#include "databases/Items.hpp"
#include "databases/Monsters.hpp"
#include "databases/Spells.hpp"
#include "driver/CommandLine.hpp"
#include "driver/DesignInput.hpp"
#include "driver/EarlierRuns.hpp"
#include "driver/UnusedMembers.hpp"
#include "driver/Watch.hpp"
#include "global/GlobalData.hpp"
#include "json/JParser.hpp"
#include "json/JReader.hpp"
#include "json/UseMarks.hpp"
#include "levels/EarlyLevels.hpp"
#include "levels/Levels.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "platform/MemoryLimit.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"
#include "platform/Workers.hpp"
#include "report/Report.hpp"
#include "run/LevelPictures.hpp"
#include "run/Outputs.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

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

// How far a run got, for what it says when it ends.
struct RunState {
  enum Reading { NotRead, InParse, Stopped, ReadToEnd } reading = NotRead;
  int32_t lines = 0;  // the reader's line counter when it stopped
  std::string designPath;
  std::string artMapPath;
  OutputFile diagnosticsFile;
  const Diagnostics* diagnostics = nullptr;
  const RunReporter* reporter = nullptr;
  bool summarized = false;
  std::string reportPath;
  int levelFiles = 0;  // written by the run  // the summary is shown and the diagnostics file written
};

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

// The summary on standard error, and the diagnostics file when asked for, once; false when that
// file could not be written.
bool finishDiagnostics(RunState& state) {
  if (state.summarized || !state.diagnostics) return true;
  state.summarized = true;
  std::fflush(stdout);
  const Diagnostics& diagnostics = *state.diagnostics;
  const std::string summary = diagnostics.summary(readingLine(state, diagnostics));
  consoleNote(summary);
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

using ListConverter = void (*)(RunContext&, JReader&);
constexpr std::pair<const char*, ListConverter> kDatabases[] = {
    {"monsters", convertMonsters}, {"spells", convertSpells}, {"items", convertItems}};

// From the cursor in "ZORVExport" (or where it would be) to the same place again.
void readBuildStamp(RunContext& ctx, JReader& stamp) {
  stamp.nextElement();
  stamp.enterElement();
  stamp.readString("Build Date", ctx.design.buildDate);
  stamp.readString("Build Time", ctx.design.buildTime);
  stamp.leave();
}

// What the levels take from the root members before them, read while the design is read: the
// steps of convertAll on a copy of the context that writes nothing. members: in "ZORVExport",
// then in each database's list.
void prepareEarlyLevels(RunContext& early, std::vector<JReader>& members) {
  RunContext scratch = early.forOneLevel();
  scratch.settings.discardOutputs = true;
  readBuildStamp(scratch, members[0]);
  for (size_t i = 0; i < std::size(kDatabases); ++i) kDatabases[i].second(scratch, members[i + 1]);
  early.design = std::move(scratch.design);
}

void convertAll(RunContext& ctx, const RunOptions& options, JParser& reader, OutputFile& errorLog, FilePtr& input,
                RunState& state) {
  const unsigned threadsForSize = threadsForDesign(state.designPath);
  ParseOptions parseOptions = readingOptions(ctx.settings.workerCount, state.designPath);
  // With two processors or more, levels are converted as soon as they are read (not when uses
  // are marked: the marks must see the run's lookups only). On two, the reader lexes alone
  // and two workers take the levels whenever it leaves a processor free.
  const JReader root = reader.cursor();  // the early levels enter the parts of the tree they are told of
  std::unique_ptr<EarlyLevels> early;
  if (options.earlyLevels && ctx.settings.workerCount > 1 && !state.diagnosticsFile.isOpen()) {
    if (ctx.settings.workerCount == 2) parseOptions.lexers = 0;
    std::vector<std::string> rootNames{"ZORVExport"};
    for (const auto& database : kDatabases) rootNames.push_back(database.first);
    // Beside the reader and its lexers while it reads, which is what the run waits for; then the
    // lexers' processors and memory go to the levels.
    const unsigned spare = ctx.settings.workerCount == 2 ? 2 : ctx.settings.workerCount - 1 - parseOptions.lexers;
    const unsigned workers = std::max(1u, std::min(spare, threadsForSize));
    const unsigned workersAfter = std::min(ctx.settings.workerCount, threadsForSize + parseOptions.lexers);
    early = std::make_unique<EarlyLevels>(ctx, root, std::move(rootNames), prepareEarlyLevels, workers,
                                          std::max(workers, workersAfter));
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

  JReader c1 = reader.cursor();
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
    JReader sounds = reader.cursor();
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

  if (!ctx.settings.discardOutputs) state.levelFiles = noteFilesOfEarlierRuns(ctx, c1);
  reportUnusedMembers(reader.cursor(), state.designPath);

  // Everything reported must be on disk before the run says it is done.
  errorLog.close();
  if (!state.reportPath.empty()) {
    const Diagnostics& diagnostics = *state.diagnostics;
    writeReport(state.reportPath, ctx, c1,
                ReportSources{state.designPath, state.artMapPath, diagnostics.summary(readingLine(state, diagnostics)),
                              &diagnostics});
  }
}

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
    const std::vector<std::string> inputs{path, state.artMapPath};
    OutputFile::Options protect;
    protect.inputs = &inputs;
    if (!state.diagnosticsFile.open(line.diagnosticsPath, line.diagnosticsPath, OutputFile::Mode::Raw, protect)) {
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
  ctx.settings.inputFolder = folderOf(path);
  ctx.settings.workerCount = options.workers ? options.workers : processorCount();
  // Memory limit (platform/MemoryLimit.hpp): no more workers than the limit has room for.
  ctx.settings.workerCount = workersWithinMemoryLimit(ctx.settings.workerCount, input.get());
  ctx.settings.discardOutputs = line.check;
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
  ctx.settings.outputFolder = line.outDir.empty() ? ctx.settings.inputFolder : outputFolderOf(line.outDir);
  ctx.settings.inputs = {path, artMapPath};
  if (!line.diagnosticsPath.empty()) ctx.settings.inputs.push_back(line.diagnosticsPath);

  if (!ctx.settings.discardOutputs) removeTemporariesOfEarlierRuns(ctx);
  OutputFile errorLog;
  JParser reader(input.get(), &errorLog);
  createOutput(ctx, errorLog, "JReaderErrors.txt", OutputFile::Mode::Text);

  try {
    convertAll(ctx, options, reader, errorLog, input, state);
  } catch (const ConversionAbort&) {
    if (state.reading == RunState::InParse) state.lines = reader.lineCounter();
    reader.release();
    fatalError("JReader error");
  }

  // The summary before the final wait: a window opened from the desktop closes at the Enter.
  if (!finishDiagnostics(state)) {
    reader.release();
    return kExitFatal;
  }
  consolePrint(banner);
  consolePrint("\n");
  consolePrint("All Done.  Press Enter -->");
  consoleReadLine();
  reader.release();
  std::fflush(stdout);
  return (line.strict || line.check) && state.reporter->shownProblems() > 0 ? kExitProblems : kExitDone;
}

}  // namespace

int reportOutOfMemory() {
  try {
    fatalError("Out of memory");
  } catch (const ConversionAbort&) {
  }
  return kExitFatal;
}

namespace {

// One conversion of the command line's design, from its banner to its summary.
WatchedRun convertOnce(const CommandLine& line, const RunOptions& options) {
  Diagnostics diagnostics;
  // Watching, nobody is there to press Enter.
  RunReporter runReporter(diagnostics, !line.noPause && !line.watch);
  const ReporterScope reporting(&runReporter);
  RunState state;
  state.diagnostics = &diagnostics;
  state.reporter = &runReporter;
  int status = kExitFatal;
  try {
    status = run(line, options, state);
  } catch (const ConversionAbort&) {
    status = kExitFatal;
  } catch (const std::bad_alloc&) {
    // A design too large for this machine ends like any other fatal problem, not with a crash.
    status = reportOutOfMemory();
  }
  std::fflush(stdout);
  if (!finishDiagnostics(state)) status = kExitFatal;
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
  if (line.parseOnly && line.error.empty() && line.designs.size() == 1) return parseOnly(line.designs[0]);
  if (!line.watch || !line.error.empty() || line.designs.size() != 1) return convertOnce(line, options).status;
  const std::string& design = line.designs[0];
  watchInputs({design, folderOf(design) + "ZORVArtMap.txt"}, [&] { return convertOnce(line, options); });
}

}  // namespace zorv
