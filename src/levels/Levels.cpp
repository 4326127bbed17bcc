#include "levels/Levels.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "art/ArtMap.hpp"
#include "art/Pictures.hpp"
#include "driver/RunContext.hpp"
#include "events/EventDispatch.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/MapGrid.hpp"
#include "levels/Zones.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Version.hpp"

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

// One level's conversion: its log of console texts, reports, the points where its file is
// created and closed and the bytes of each flush of the file, in order. The main thread plays
// the log back while the level is still being converted.
class LevelJob : public ConsoleSink, public OutputFile::FlushSink {
 public:
  LevelJob(const RunContext& runCtx, const JReader& level) : runCtx_(runCtx), cursor_(level), half_(cursor_) {
    // The walk over the levels leaves its cursor optional, and the level is read through it.
    cursor_.optional = level.optional;
  }

  void print(std::string_view text) override { add(Entry::Print, text); }
  void readLine() override { add(Entry::ReadLine, {}); }
  void report(std::string_view text, OutputFile* errorLog) override { add(Entry::Report, text, errorLog); }
  void fatal(std::string_view message) override { fatalMessage_ = std::string(message); }
  // Flushes go out together, up to a size: with no text between them, one write of them all
  // leaves what writing them one by one would, also when it fails part-way.
  void flushed(std::string_view bytes) override {
    data_.append(bytes);
    if (data_.size() >= kDataPiece) publishData();
  }

  // The first half, up to the level's own cells.
  void start() {
    run([this] {
      // Made here, on the worker: a level's grid is large, and only levels in progress need one.
      ctx_ = std::make_unique<RunContext>(runCtx_.forOneLevel());
      const std::string fileName = levelFileName(cursor_);
      add(Entry::Open, fileName);
      file_.openToSink(fileName, this);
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
      ctx_->cellGrid.reset();
      add(Entry::Close, {});
    });
  }
  bool failed() const { return failed_; }

  // On the main thread: shows, reports and writes what the level does, in its order, as it
  // comes; a fatal error or abort of the level is raised again here.
  void playBack(RunContext& runCtx) {
    OutputFile file;
    std::vector<Entry> batch;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        logged_.wait(lock, [&] { return !log_.empty(); });
        batch.swap(log_);
      }
      for (Entry& e : batch) {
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
          case Entry::Data:
            file.writeFlushed(e.text);
            break;
          case Entry::Close:
            file.close();
            for (const LevelEntry& entry : ctx_->entryDirectory) runCtx.entryDirectory.push_back(entry);
            runCtx.mapWidth = ctx_->mapWidth;
            runCtx.mapHeight = ctx_->mapHeight;
            runCtx.currentLevelIndex = ctx_->currentLevelIndex;
            runCtx.nextEventId = ctx_->nextEventId;
            return;
          case Entry::Fatal:
            // An abandoned file keeps what was written to it.
            file.write(e.text);
            fatalError(*fatalMessage_);
          case Entry::Raise:
            file.write(e.text);
            std::rethrow_exception(error_);
        }
      }
      batch.clear();
    }
  }

 private:
  struct Entry {
    enum Kind { Print, ReadLine, Report, Open, Data, Close, Fatal, Raise } kind;
    std::string text;  // Fatal, Raise: what the abandoned file still had to write
    OutputFile* errorLog = nullptr;
  };
  void add(Entry::Kind kind, std::string_view text, OutputFile* errorLog = nullptr) {
    publishData();
    publish(Entry{kind, std::string(text), errorLog});
  }
  void publishData() {
    if (data_.empty()) return;
    publish(Entry{Entry::Data, std::move(data_), nullptr});
    data_.clear();
  }
  void publish(Entry entry) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      log_.push_back(std::move(entry));
    }
    logged_.notify_one();
  }

  template <typename Step>
  void run(Step step) {
    if (failed_) return;
    setThreadConsoleSink(this);
    try {
      step();
    } catch (const ConversionAbort&) {
      // fatalError leaves its message; any other abort is raised again as it is.
      if (fatalMessage_) {
        failed_ = true;
      } else {
        error_ = std::current_exception();
      }
    } catch (...) {
      error_ = std::current_exception();
    }
    setThreadConsoleSink(nullptr);
    if (error_) failed_ = true;
    if (failed_) add(error_ ? Entry::Raise : Entry::Fatal, file_.pending());
  }

  const RunContext& runCtx_;
  std::unique_ptr<RunContext> ctx_;
  JReader cursor_;
  LevelHalf half_;
  OutputFile file_;
  JWriter writer_{file_};
  std::optional<std::string> fatalMessage_;
  std::exception_ptr error_;
  bool failed_ = false;
  std::mutex mutex_;
  std::condition_variable logged_;
  std::vector<Entry> log_;  // not yet played back
  static constexpr size_t kDataPiece = size_t{1} << 20;
  std::string data_;  // flushed, not yet in the log
};

class LevelWorkers {
 public:
  LevelWorkers(RunContext& ctx, std::vector<std::unique_ptr<LevelJob>>& jobs, unsigned count)
      : ctx_(ctx),
        jobs_(jobs),
        done_(jobs.size(), false),
        window_(std::clamp<size_t>(jobs.size() / 2, 2, count + 2)) {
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

  // In level order; a level's fatal error leaves from here.
  void playBack() {
    for (size_t i = 0; i < jobs_.size(); ++i) {
      jobs_[i]->playBack(ctx_);
      std::unique_ptr<LevelJob> finished;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Its worker may still be on its way out of it.
        changed_.wait(lock, [&] { return done_[i]; });
        finished = std::move(jobs_[i]);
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
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // At most window_ levels are held in memory ahead of the one played back, each with its
        // whole output: a few more than there are workers keep the main thread writing, and at
        // most half the levels keep the memory near half the design's size.
        changed_.wait(lock, [&] { return stopping_ || next_ == jobs_.size() || next_ < played_ + window_; });
        if (stopping_ || next_ == jobs_.size()) return;
        i = next_++;
        job = jobs_[i].get();
      }
      // Past a level that failed nothing more is played back.
      const bool wanted = i < firstFailed_.load();
      if (wanted) job->start();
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
