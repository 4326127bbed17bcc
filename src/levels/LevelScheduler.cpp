#include "levels/LevelScheduler.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <utility>

#include "levels/EarlyLevels.hpp"
#include "levels/Levels.hpp"
#include "levels/MapGrid.hpp"
#include "platform/Console.hpp"
#include "platform/Fatal.hpp"
#include "run/Outputs.hpp"

namespace zorv {

void LevelJob::raise() {
  (void)file_.place();
  if (error_) std::rethrow_exception(error_);
  fatalError(*journal_.fatalMessage(), journal_.fatalWhere());
}

template <typename Step>
void LevelJob::run(Step step) {
  if (failed_) return;
  {
    const ReporterScope journaled(&journal_);
    try {
      step();
    } catch (const ConversionAbort&) {
      // fatalError leaves its message; any other abort is raised again as it is.
      if (!journal_.fatalMessage()) error_ = std::current_exception();
      failed_ = true;
    } catch (...) {
      error_ = std::current_exception();
      failed_ = true;
    }
  }
  if (!failed_) return;
  file_.abandon();
  journal_.ended();
}

void LevelJob::start() {
  run([this] {
    // Made here, on the worker: a level's grid is large, and only levels in progress need one.
    ctx_ = std::make_unique<RunContext>(runCtx_.forOneLevel());
    fileName_ = levelFileName(cursor_);
    journal_.opened(fileName_);
    createLevelOutput(runCtx_, file_, fileName_, static_cast<unsigned>(index_));
    writeJsonHead(*ctx_, writer_);
    convertLevelStart(*ctx_, cursor_, writer_, half_);
  });
}
void LevelJob::takeGrid(LevelCellGrid& runWide) {
  run([&] {
    LevelCellGrid& own = *ctx_->level.cellGrid;
    mergeListedCells(runWide, own);
    if (half_.overland != 0) applyOverlandBackdrops(runWide, ctx_->level.mapWidth, ctx_->level.mapHeight);
    own.cells = runWide.cells;
    own.listing.clear();
  });
}
void LevelJob::finish() {
  run([this] {
    convertLevelRest(*ctx_, cursor_, writer_, half_);
    writer_.endObject();
    file_.close();
    // Levels that wait to be played back keep only what they leave for the run.
    left_ = std::move(ctx_->level);
    left_.cellGrid.reset();  // the level's own; the run-wide one holds its cells
    ctx_.reset();
    journal_.closed();
  });
}

bool LevelJob::playBack(RunContext& runCtx) {
  const LevelJournal::Replayed replayed = journal_.replay([&](std::string_view) {
    // Checked where converting in turn creates it, with the same failure.
    checkOutput(runCtx, fileName_);
  });
  if (replayed == LevelJournal::Replayed::Stopped) return false;
  if (replayed == LevelJournal::Replayed::Ended) raise();
  if (!file_.place()) {
    const int error = errno;
    fatalError(format("Cannot write output file '%s'", fileName_.c_str()),
               fileWhere(runCtx.settings.outputPath(fileName_), systemReason(error, "cannot be replaced")) + "\n");
  }
  runCtx.level.follow(std::move(left_));
  return true;
}

// Once all are added, in level order; a level's failure leaves from here.
void LevelWorkers::playBack(RunContext& ctx) {
  for (size_t i = 0; i < jobs_.size(); ++i) {
    if (!jobs_[i]->playBack(ctx)) stopped();
    std::unique_ptr<LevelJob> finished;
    {
      std::unique_lock<std::mutex> lock(shared_.mutex);
      // Its worker may still be on its way out of it.
      shared_.logged.wait(lock, [&] { return done_[i] || shared_.stopping; });
      if (!done_[i]) {
        lock.unlock();
        stopped();
      }
      finished = std::move(jobs_[i]);
      played_ = i + 1;
    }
    shared_.changed.notify_all();
    finished->discard();
  }
}


void LevelWorkers::work() {
  for (;;) {
    size_t i;
    LevelJob* job;
    {
      std::unique_lock<std::mutex> lock(shared_.mutex);
      if (!prepared_ && !prepareTaken_) {
        prepareTaken_ = true;
        lock.unlock();
        const bool ok = prepare_();
        lock.lock();
        prepared_ = ok;
        unprepared_ = !ok;
        shared_.changed.notify_all();
        shared_.logged.notify_all();
      }
      // A few more levels in memory than there are workers keep every worker busy.
      const auto ready = [&] {
        return shared_.stopping || unprepared_ || nextReady() || (allAdded_ && next_ == jobs_.size());
      };
      while (!ready()) {
        if (idle_) {
          lock.unlock();
          const bool did = idle_();
          lock.lock();
          if (did) continue;
        }
        if (!ready()) shared_.changed.wait(lock);
      }
      if (shared_.stopping || unprepared_ || next_ == jobs_.size()) return;
      i = next_++;
      job = jobs_[i].get();
    }
    // Past a level that failed nothing more is played back.
    const bool wanted = i < firstFailed_.load();
    if (wanted) job->start();
    {
      std::unique_lock<std::mutex> lock(shared_.mutex);
      shared_.changed.wait(lock, [&] { return shared_.stopping || gridTurn_ == i; });
      if (shared_.stopping) return;
    }
    if (wanted) job->takeGrid(grid_);
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      gridTurn_ = i + 1;
    }
    shared_.changed.notify_all();
    if (wanted) job->finish();
    if (job->failed()) {
      size_t seen = firstFailed_.load();
      while (i < seen && !firstFailed_.compare_exchange_weak(seen, i)) {
      }
    }
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      done_[i] = true;
    }
    shared_.logged.notify_all();
  }
}


bool convertLevelsSideBySide(RunContext& ctx, const JReader& levels) {
  if (ctx.earlyLevels) {
    EarlyLevels& early = *ctx.earlyLevels;
    ctx.earlyLevels = nullptr;
    if (early.playBack(ctx, levels)) return true;
    early.abandon();  // its temporary files have the names of the ones below
  }
  // On one processor workers would only take turns with the main thread. From two on they pay:
  // the main thread does little more than show texts and rename files.
  if (ctx.settings.workerCount < 2) return false;
  LevelsShared shared;
  std::vector<std::unique_ptr<LevelJob>> jobs;
  // The walk in turn ends the run at an element that is no level, once the levels before it are
  // converted: the walk here stops there and fails there after them.
  JReader walk(levels);
  bool noLevel = false;
  for (;;) {
    walk.optional = true;
    if (!walk.nextElement()) break;
    if (!walk.doc().nodes[walk.elementNode()].members()) {
      noLevel = true;
      break;
    }
    walk.enterElement();
    jobs.push_back(std::make_unique<LevelJob>(ctx, walk, jobs.size(), shared));
    walk.leave();
  }
  if (jobs.size() < 2) return false;
  const unsigned count = std::min<unsigned>(ctx.settings.workerCount, static_cast<unsigned>(jobs.size()));
  LevelWorkers pool(*ctx.level.cellGrid, shared, std::clamp<size_t>(jobs.size() / 2, 2, count + 2));
  for (std::unique_ptr<LevelJob>& job : jobs) pool.add(std::move(job));
  pool.allAdded();
  pool.start(count);
  if (!pool.started()) return false;
  pool.playBack(ctx);
  if (noLevel) walk.enterElement();
  return true;
}

}  // namespace zorv
