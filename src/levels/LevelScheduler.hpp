#pragma once
// The scheduler of the levels converted side by side: the workers, the level order in which the
// levels take the run-wide grid and are played back, and their files, each written under a
// temporary name and put in place in that order.
//
// The only thing a level takes from the one before is the run-wide cell grid: a level reads its
// cells into a grid of its own, and in level order they are laid over the run-wide grid, which is
// then copied back for the rest of the level. The main thread replays each level's journal in
// level order while the levels are converted: it shows the texts, checks each level's file where
// converting in turn creates it (so that a file that cannot be written fails at the same point),
// and at the level's close puts the finished file in its place. A failure in a level puts what
// that level wrote in place and leaves no file of a later level.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/LevelHalves.hpp"
#include "levels/LevelJournal.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Workers.hpp"
#include "run/RunContext.hpp"

namespace zorv {

// Converts the levels side by side on ctx.settings.workerCount threads, leaving exactly the
// files, texts and failures of converting them in turn. False, with nothing done, when that is
// not worth it (one worker or one level) or no thread could be started: the caller converts them
// in turn. Levels that ctx.earlyLevels converted while the design was read are played back
// instead, when they are what the run would convert now.
bool convertLevelsSideBySide(RunContext& ctx, const JReader& levels);

// One level on a worker: its two halves around the run-wide grid, its file, its journal.
class LevelJob {
 public:
  LevelJob(const RunContext& runCtx, const JReader& level, size_t index, LevelsShared& shared)
      : runCtx_(runCtx), cursor_(level), half_(cursor_), index_(index), journal_(shared) {
    // The walk over the levels leaves its cursor optional, and the level is read through it.
    cursor_.optional = level.optional;
  }

  // On its worker: the first half, up to the level's own cells.
  void start();
  // In level order: the level's cells laid over the run-wide grid, which then becomes its own.
  void takeGrid(LevelCellGrid& runWide);
  void finish();
  bool failed() const { return failed_; }

  // On the main thread, in level order: shows, reports and places what the level does, as it
  // comes, and raises the level's failure. False when the workers stopped before the level ended.
  bool playBack(RunContext& runCtx);
  // Once no worker runs: a file not put in its place leaves nothing behind.
  void discard() { file_.discard(); }

 private:
  // The level's file as far as it got, as converting in turn leaves it, then its failure.
  [[noreturn]] void raise();
  // A failure ends the level: nothing allocates between it and the main thread seeing it, so
  // that running out of memory on a worker ends the run like on the main thread.
  template <typename Step>
  void run(Step step);

  const RunContext& runCtx_;
  std::unique_ptr<RunContext> ctx_;  // while the level is converted
  LevelState left_;  // what a finished level leaves for the run (its grid aside)
  JReader cursor_;
  LevelHalf half_;
  const size_t index_;
  LevelJournal journal_;
  std::string fileName_;
  OutputFile file_;
  JWriter writer_{file_};
  std::exception_ptr error_;
  bool failed_ = false;
};

class LevelWorkers {
 public:
  // At most window levels are held in memory ahead of the one played back. Levels are laid over
  // grid in level order.
  LevelWorkers(LevelCellGrid& grid, LevelsShared& shared, size_t window)
      : grid_(grid), shared_(shared), window_(window), threads_([this] {
          std::lock_guard<std::mutex> lock(shared_.mutex);
          shared_.stopping = true;
          shared_.changed.notify_all();
          shared_.logged.notify_all();
        }) {}
  ~LevelWorkers() {
    threads_.stopAndWait();
    for (std::unique_ptr<LevelJob>& job : jobs_) {
      if (job) job->discard();
    }
  }

  // prepare, when given, runs first on one of the threads, and the levels only once it
  // succeeded. idle, when given, is what a thread does while no level is ready for it, for as
  // long as it returns true.
  void start(unsigned count, std::function<bool()> prepare = {}, std::function<bool()> idle = {}) {
    prepare_ = std::move(prepare);
    idle_ = std::move(idle);
    prepared_ = !prepare_;
    threads_.start(count, [this](unsigned) { work(); });
  }
  bool started() const { return threads_.started() != 0; }
  void moreThreads(unsigned count) { threads_.more(count); }
  void add(std::unique_ptr<LevelJob> job) {
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      jobs_.push_back(std::move(job));
      done_.push_back(false);
    }
    shared_.changed.notify_all();
  }
  void allAdded() {
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      allAdded_ = true;
    }
    shared_.changed.notify_all();
  }
  bool anyFailed() const { return firstFailed_.load() != SIZE_MAX; }
  // Whether prepare succeeded, once it ended.
  bool prepared() {
    std::unique_lock<std::mutex> lock(shared_.mutex);
    shared_.logged.wait(lock, [&] { return shared_.stopping || prepared_ || unprepared_; });
    return prepared_ && !shared_.stopping;
  }

  // Once all are added, in level order; a level's failure leaves from here.
  void playBack(RunContext& ctx);

 private:
  // A worker let an exception out (it ran out of memory outside a level): raised here.
  [[noreturn]] void stopped() {
    threads_.join();
    throw ConversionAbort{};
  }

  // Whether a thread may take the next level (called under the lock).
  bool nextReady() const {
    return prepared_ && next_ < jobs_.size() && next_ - played_ < window_;  // played_ never passes next_
  }

  void work();

  LevelCellGrid& grid_;
  LevelsShared& shared_;
  const size_t window_;
  std::function<bool()> prepare_;
  std::function<bool()> idle_;
  // Under the lock: the levels so far, which have ended, how far the work got.
  std::vector<std::unique_ptr<LevelJob>> jobs_;
  std::vector<bool> done_;
  bool allAdded_ = false;
  bool prepareTaken_ = false;
  bool prepared_ = true;
  bool unprepared_ = false;  // prepare failed
  size_t next_ = 0;
  size_t gridTurn_ = 0;
  size_t played_ = 0;
  std::atomic<size_t> firstFailed_{SIZE_MAX};
  WorkerThreads threads_;  // last: stopped and joined before the rest goes
};


}  // namespace zorv
