#include "levels/Levels.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "art/ArtMap.hpp"
#include "art/Pictures.hpp"
#include "driver/Fatal.hpp"
#include "driver/RunContext.hpp"
#include "events/EventRecord.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/Console.hpp"
#include "platform/OutputFile.hpp"

namespace zorv {

namespace {

constexpr int32_t kMaxMapSize = 100;

// What "config"."art_slots" gives a level: the art every zone carries and the two slot tables.
struct LevelArt {
  ZoneArt zone;
  WallSlotTable walls;
  BackdropSlotTable backdrops;
};

LevelArt readLevelArt(JReader& level, JReader& config, int32_t levelId) {
  LevelArt art;
  JReader slots(level);
  slots.enterObject("config");
  slots.enterObject("art_slots");
  std::string dungeon = slots.getString("dungeon_combat");
  if (dungeon == "none") dungeon = "Rock";
  art.zone.indoorCombatArt = "dungeon_" + dungeon + ".png";
  std::string wilderness = slots.getString("wilderness_combat");
  if (wilderness == "none") wilderness = "River";
  art.zone.outdoorCombatArt = "wilderness_" + wilderness + ".png";
  art.zone.treasurePicture = slots.getString("treasure");
  art.zone.campPicture = slots.getString("camp");
  art.walls = buildWallSlotTable(slots);
  const int32_t isOverland = config.getInt("is_overland");
  art.backdrops = buildBackdropSlotTable(slots, isOverland, levelId);
  return art;
}

void readMapCells(RunContext& ctx, JReader& level, const LevelArt& art) {
  JReader grid(level);
  if (!grid.enterList("map_grid")) return;
  for (;;) {
    grid.optional = true;
    if (!grid.nextElement()) break;
    grid.enterElement();
    readMapCell(ctx, grid, art.walls, art.backdrops);
    grid.leave();
  }
  grid.leave();
}

void writeSpecialKeys(JWriter& writer) {
  writer.beginArray("specialKeys");
  for (int i = 0; i < 8; ++i) {
    writer.beginElement();
    writer.writeQuoted("0");
  }
  writer.endArray();
}

void writeWalls(const RunContext& ctx, JWriter& writer, const WallSlotTable& walls) {
  writer.beginArray("walls");
  for (const std::string& slot : walls) {
    writer.beginElement();
    const WallSlotGraphics files = mapWallSlotGraphics(ctx, slot);
    writeWallDefinition(writer, WallDefinition{files.wallFile, files.doorFile, files.overlayFile});
  }
  writer.endArray();
}

void writeBackgroundSets(const RunContext& ctx, JWriter& writer, const BackdropSlotTable& backdrops) {
  writer.beginArray("backgroundSets");
  for (const std::string& slot : backdrops) {
    writer.beginElement();
    writeBackgroundSet(writer, BackgroundSet{mapBackdropGraphic(ctx, slot)});
  }
  writer.endArray();
}

// What the first half of a level leaves for the second.
struct LevelHalf {
  explicit LevelHalf(JReader& level) : config(level) {}
  JReader config;
  ZoneRestSettings rest;
  int32_t overland = 0;
  LevelArt art;
};

// Everything up to the reading of the level's cells into ctx.cellGrid.
void convertLevelStart(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half) {
  const int32_t id = level.getInt("id");
  consolePrintf("Converting level %d\n", id);
  writer.writeInt("comment ZORV json line number = ", level.elementLine());
  writer.writeInt("level", id);

  ctx.entryDirectory.push_back(LevelEntry{id, {}});
  // Wraps rather than overflows for the lowest id.
  ctx.currentLevelIndex = static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);

  // Without "config" its keys are looked up in the level object itself, each one reported.
  JReader& config = half.config;
  config.enterObject("config");
  half.rest = readZoneRestSettings(config);

  writer.beginObject("levelInfo");
  ctx.mapWidth = config.getInt("map_width");
  ctx.mapHeight = config.getInt("map_height");
  writer.writeInt("width", ctx.mapWidth);
  writer.writeInt("height", ctx.mapHeight);
  if (ctx.mapWidth > kMaxMapSize || ctx.mapHeight > kMaxMapSize) fatalError("Map too large");
  half.overland = config.getInt("is_overland");
  writer.writeInt("overland", half.overland);
  writer.writeString("avStyle", "AnyView");
  writer.writeString("name", config.getString("name"));
  writer.writeString("stepSound", "");
  writer.writeString("bumpSound", "");
  writer.beginObject("backgroundSounds");
  writer.endObject();
  writeEntryPoints(config, writer, ctx.entryDirectory.back());
  writer.endObject();

  writer.beginObject("levelData");
  writer.writeInt("width", config.getInt("map_width"));
  writer.writeInt("height", config.getInt("map_height"));
  writer.writeString("version", "???");
  writer.writeString("prevZone", "???");
  half.art = readLevelArt(level, config, id);
  readMapCells(ctx, level, half.art);
}

// From the map grid on; ctx.cellGrid holds the whole grid as this level leaves it.
void convertLevelRest(RunContext& ctx, JReader& level, JWriter& writer, LevelHalf& half) {
  writeMapGrid(ctx, writer);
  writeZones(ctx, half.config, writer, half.rest, half.art.zone);
  writeSpecialKeys(writer);
  {
    JReader events(level);
    convertLevelEvents(ctx, events, writer);
  }
  writer.writeString("avArt", "AreaViewZoneArt.png");
  writer.beginArray("asl");
  writer.endArray();
  writeStepEvents(half.config, writer);
  writeWalls(ctx, writer, half.art.walls);
  writeBackgroundSets(ctx, writer, half.art.backdrops);
  writer.endObject();
}

std::string levelFileName(JReader& level) { return format("Level%03d.txt", level.getInt("id")); }

void writeLevelHead(const RunContext& ctx, JWriter& writer) {
  writer.openObject();
  writer.writeString("ZORVExport Version", format("%s:%s", ctx.buildDate.c_str(), ctx.buildTime.c_str()));
  writer.writeString("ConverZORV Version", converterVersion);
}

void convertLevelsInTurn(RunContext& ctx, JReader& levels) {
  for (;;) {
    levels.optional = true;
    if (!levels.nextElement()) break;
    levels.enterElement();
    const std::string fileName = levelFileName(levels);
    OutputFile file;
    if (!file.open(ctx.outputPath(fileName), fileName, OutputFile::Mode::Raw)) {
      fatalError(format("Cannot open output file '%s'", fileName.c_str()));
    }
    JWriter writer(file);
    writeLevelHead(ctx, writer);
    convertLevel(ctx, levels, writer);
    writer.endObject();
    file.close();
    levels.leave();
  }
}

// ---------------------------------------------------------------------------------------------
// Levels side by side. Each level is converted on a worker into memory, with everything it would
// show or report kept in order; the main thread then plays the levels back one after another,
// creating and writing each file at the point where converting the levels in turn would have.
// The only thing a level takes from the one before is the run-wide cell grid: a level reads its
// cells into a grid of its own, and in level order they are laid over the run-wide grid, which is
// then copied back for the rest of the level.

// One level's conversion: its output file in memory and its log of console texts, reports and
// the points where the file is created and closed.
class LevelJob : public ConsoleSink {
 public:
  LevelJob(const RunContext& runCtx, const JReader& level) : runCtx_(runCtx), cursor_(level), half_(cursor_) {
    // The walk over the levels leaves its cursor optional, and the level is read through it.
    cursor_.optional = level.optional;
  }

  void print(std::string_view text) override { add(Entry::Print, text); }
  void readLine() override { add(Entry::ReadLine, {}); }
  void report(std::string_view text, OutputFile* errorLog) override {
    add(Entry::Report, text);
    entries_.back().errorLog = errorLog;
  }
  void fatal(std::string_view message) override { add(Entry::Fatal, message); }

  // The first half, up to the level's own cells; the file's bytes go to storage.
  void start(std::string storage) {
    run([&] {
      // Made here, on the worker: a level's grid is large, and only levels in progress need one.
      ctx_ = std::make_unique<RunContext>(runCtx_.forOneLevel());
      const std::string fileName = levelFileName(cursor_);
      add(Entry::Open, fileName);
      file_.openInMemory(fileName, std::move(storage));
      writeLevelHead(*ctx_, writer_);
      convertLevelStart(*ctx_, cursor_, writer_, half_);
    });
  }
  // In level order: the level's cells laid over the run-wide grid, which then becomes its own.
  void takeGrid(LevelCellGrid& runWide) {
    run([&] {
      LevelCellGrid& own = *ctx_->cellGrid;
      mergeListedCells(runWide, own);
      if (half_.overland != 0) applyOverlandBackdrops(runWide, ctx_->mapWidth, ctx_->mapHeight);
      own.cells = runWide.cells;
      own.listing.clear();
    });
  }
  void finish() {
    run([this] {
      convertLevelRest(*ctx_, cursor_, writer_, half_);
      writer_.endObject();
      file_.close();
      add(Entry::Close, {});
      ctx_->cellGrid.reset();
    });
  }
  bool failed() const { return failed_; }
  std::string takeStorage() { return file_.takeMemory(); }

  // On the main thread: shows, reports and writes what the level did, in its order; a fatal
  // error or abort of the level is raised again here.
  void playBack(RunContext& runCtx) {
    OutputFile file;
    size_t written = 0;
    // The flushes between two entries go out as one write: nothing is shown between them, and a
    // write that fails part-way leaves the same bytes as the first of them that would fail.
    auto writeUpTo = [&](size_t flushes) {
      if (written < flushes) file.writeFlushed(file_.flushedRange(written, flushes));
      written = flushes;
    };
    for (const Entry& e : entries_) {
      writeUpTo(e.flushes);
      switch (e.kind) {
        case Entry::Print:
          consolePrint(e.text);
          break;
        case Entry::ReadLine:
          consoleReadLine();
          break;
        case Entry::Report:
          consolePrint(e.text);
          if (e.errorLog) e.errorLog->write(e.text);
          break;
        case Entry::Open:
          if (!file.open(runCtx.outputPath(e.text), e.text, OutputFile::Mode::Raw)) {
            fatalError(format("Cannot open output file '%s'", e.text.c_str()));
          }
          break;
        case Entry::Close:
          file.close();
          break;
        case Entry::Fatal:
          // An abandoned file keeps what was written to it.
          file.write(pending_);
          fatalError(e.text);
        case Entry::Raise:
          file.write(pending_);
          std::rethrow_exception(error_);
      }
    }
    if (!ctx_) return;
    for (const LevelEntry& entry : ctx_->entryDirectory) runCtx.entryDirectory.push_back(entry);
    runCtx.mapWidth = ctx_->mapWidth;
    runCtx.mapHeight = ctx_->mapHeight;
    runCtx.currentLevelIndex = ctx_->currentLevelIndex;
    runCtx.nextEventId = ctx_->nextEventId;
  }

 private:
  struct Entry {
    enum Kind { Print, ReadLine, Report, Open, Close, Fatal, Raise } kind;
    std::string text;
    size_t flushes = 0;  // of the file, before this entry
    OutputFile* errorLog = nullptr;
  };
  void add(Entry::Kind kind, std::string_view text) {
    entries_.push_back(Entry{kind, std::string(text), file_.flushCount(), nullptr});
  }

  template <typename Step>
  void run(Step step) {
    if (failed_) return;
    setThreadConsoleSink(this);
    try {
      step();
    } catch (const ConversionAbort&) {
      // After fatalError, its entry is the last; any other abort is raised again as it is.
      if (entries_.empty() || entries_.back().kind != Entry::Fatal) raise(std::current_exception());
      failed_ = true;
    } catch (...) {
      raise(std::current_exception());
    }
    setThreadConsoleSink(nullptr);
    if (failed_) pending_ = std::string(file_.pending());
  }
  void raise(std::exception_ptr error) {
    error_ = std::move(error);
    add(Entry::Raise, {});
    failed_ = true;
  }

  const RunContext& runCtx_;
  std::unique_ptr<RunContext> ctx_;
  JReader cursor_;
  LevelHalf half_;
  OutputFile file_;
  JWriter writer_{file_};
  std::vector<Entry> entries_;
  std::string pending_;
  std::exception_ptr error_;
  bool failed_ = false;
};

class LevelWorkers {
 public:
  LevelWorkers(RunContext& ctx, std::vector<std::unique_ptr<LevelJob>>& jobs, unsigned count)
      : ctx_(ctx), jobs_(jobs), done_(jobs.size(), false), window_(count + 2) {
    for (unsigned i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads than asked for still do the work
      }
    }
  }
  ~LevelWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  bool started() const { return !threads_.empty(); }

  // In level order, as each is done; a level's fatal error leaves from here.
  void playBack() {
    for (size_t i = 0; i < jobs_.size(); ++i) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return done_[i]; });
      }
      jobs_[i]->playBack(ctx_);
      std::string storage = jobs_[i]->takeStorage();
      std::unique_ptr<LevelJob> finished;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        finished = std::move(jobs_[i]);
        spareStorage_.push_back(std::move(storage));
        played_ = i + 1;
      }
      changed_.notify_all();
    }
  }

 private:
  void work() {
    for (;;) {
      size_t i;
      LevelJob* job;
      std::string storage;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // At most window_ levels wait in memory to be played back.
        changed_.wait(lock, [&] { return stopping_ || next_ == jobs_.size() || next_ < played_ + window_; });
        if (stopping_ || next_ == jobs_.size()) return;
        i = next_++;
        job = jobs_[i].get();
        // Storage of levels already played back: its pages need not be cleared again.
        if (!spareStorage_.empty()) {
          storage = std::move(spareStorage_.back());
          spareStorage_.pop_back();
        }
      }
      // Past a level that failed nothing more is played back.
      const bool wanted = i < firstFailed_.load();
      if (wanted) job->start(std::move(storage));
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || gridTurn_ == i; });
        if (stopping_) return;
      }
      if (wanted) job->takeGrid(*ctx_.cellGrid);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        gridTurn_ = i + 1;
      }
      changed_.notify_all();
      if (wanted) job->finish();
      if (job->failed()) {
        size_t seen = firstFailed_.load();
        while (i < seen && !firstFailed_.compare_exchange_weak(seen, i)) {
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[i] = true;
      }
      changed_.notify_all();
    }
  }

  RunContext& ctx_;
  std::vector<std::unique_ptr<LevelJob>>& jobs_;
  std::vector<bool> done_;
  const size_t window_;
  std::vector<std::thread> threads_;
  std::vector<std::string> spareStorage_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  size_t gridTurn_ = 0;
  size_t played_ = 0;
  bool stopping_ = false;
  std::atomic<size_t> firstFailed_{SIZE_MAX};
};

std::atomic<unsigned> levelWorkerSetting{0};

unsigned levelWorkerCount() {
  const unsigned set = levelWorkerSetting.load();
  return set ? set : std::thread::hardware_concurrency();
}

}  // namespace

void setLevelWorkers(unsigned count) { levelWorkerSetting = count; }

void convertLevels(RunContext& ctx, JReader& global, JReader& levels) {
  (void)global;
  const unsigned workers = levelWorkerCount();
  if (workers > 1) {
    std::vector<std::unique_ptr<LevelJob>> jobs;
    {
      JReader walk(levels);
      for (;;) {
        walk.optional = true;
        if (!walk.nextElement()) break;
        walk.enterElement();
        jobs.push_back(std::make_unique<LevelJob>(ctx, walk));
        walk.leave();
      }
    }
    if (jobs.size() > 1) {
      LevelWorkers pool(ctx, jobs, std::min<unsigned>(workers, static_cast<unsigned>(jobs.size())));
      if (pool.started()) {
        pool.playBack();
        return;
      }
    }
  }
  convertLevelsInTurn(ctx, levels);
}

void convertLevel(RunContext& ctx, JReader& level, JWriter& writer) {
  LevelHalf half(level);
  convertLevelStart(ctx, level, writer, half);
  if (half.overland != 0) applyOverlandBackdrops(ctx);
  convertLevelRest(ctx, level, writer, half);
}

}  // namespace zorv
