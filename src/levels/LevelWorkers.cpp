// Levels side by side. Each level is converted on a worker, which writes the level's file under a
// temporary name of its own in the output folder and keeps, in order, what it shows or reports
// and the points where its file is created and closed. The main thread plays those logs back in
// level order while the levels are converted: it shows the texts, creates each level's file where
// converting in turn creates it (so that a file that cannot be created fails at the same point),
// and at the level's close puts the finished temporary file in its place. A failure in a level
// puts what that level wrote in place and leaves no file of a later level.
//
// The only thing a level takes from the one before is the run-wide cell grid: a level reads its
// cells into a grid of its own, and in level order they are laid over the run-wide grid, which
// is then copied back for the rest of the level.
//
// Levels may also start while the design is still read (EarlyLevels): the parse hands each
// level over as soon as it is complete, and the same jobs convert it; they are played back when
// the run comes to its levels. A level reads only its own subtree of the tree still being built
// (which never moves in memory and where nothing read changes), through names copied when it
// was handed over.
#include "levels/LevelWorkers.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "run/Outputs.hpp"
#include "run/RunContext.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "levels/LevelHalves.hpp"
#include "levels/MapGrid.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "platform/OutputFile.hpp"
#include "platform/Workers.hpp"

namespace zorv {

namespace {

// One lock for the levels' logs and the order of the work. The main thread waits on `logged`
// (a level's log, its end, the pool stopping), the workers on `changed`.
struct Shared {
  std::mutex mutex;
  std::condition_variable logged;
  std::condition_variable changed;
  bool stopping = false;
};

class LevelJob : public ConsoleSink {
 public:
  LevelJob(const RunContext& runCtx, const JReader& level, size_t index, Shared& shared)
      : runCtx_(runCtx), cursor_(level), half_(cursor_), index_(index), shared_(shared) {
    // The walk over the levels leaves its cursor optional, and the level is read through it.
    cursor_.optional = level.optional;
  }

  void print(std::string_view text) override { add(Entry::Print, text); }
  void readLine() override { add(Entry::ReadLine, {}); }
  void report(std::string_view text, OutputFile* errorLog) override { add(Entry::Report, text, errorLog); }
  void fatal(std::string_view message, std::string_view where) override {
    fatalMessage_ = std::string(message);
    fatalWhere_ = std::string(where);
  }
  void problem(const Problem& found) override {
    Entry entry{Entry::Diagnosed, {}, nullptr};
    entry.problem = found;
    publish(std::move(entry));
  }
  void counted() override { add(Entry::Counted, {}); }

  // On its worker: the first half, up to the level's own cells.
  void start() {
    run([this] {
      // Made here, on the worker: a level's grid is large, and only levels in progress need one.
      ctx_ = std::make_unique<RunContext>(runCtx_.forOneLevel());
      fileName_ = levelFileName(cursor_);
      add(Entry::Open, fileName_);
      // Placed in the run's order, when the level is played back.
      if (runCtx_.settings.discardOutputs) {
        file_.openDiscarded(fileName_, OutputFile::Mode::Raw);
      } else if (!file_.open(runCtx_.settings.outputPath(fileName_), fileName_, OutputFile::Mode::Raw,
                             static_cast<unsigned>(index_), OutputFile::Placing::Later)) {
        fatalError(format("Cannot open output file '%s'", fileName_.c_str()));
      }
      writeJsonHead(*ctx_, writer_);
      convertLevelStart(*ctx_, cursor_, writer_, half_);
    });
  }
  // In level order: the level's cells laid over the run-wide grid, which then becomes its own.
  void takeGrid(LevelCellGrid& runWide) {
    run([&] {
      LevelCellGrid& own = *ctx_->level.cellGrid;
      mergeListedCells(runWide, own);
      if (half_.overland != 0) applyOverlandBackdrops(runWide, ctx_->level.mapWidth, ctx_->level.mapHeight);
      own.cells = runWide.cells;
      own.listing.clear();
    });
  }
  void finish() {
    run([this] {
      convertLevelRest(*ctx_, cursor_, writer_, half_);
      writer_.endObject();
      file_.close();
      // Levels that wait to be played back keep only what they leave for the run.
      left_ = std::move(ctx_->level);
      left_.cellGrid.reset();  // the level's own; the run-wide one holds its cells
      ctx_.reset();
      add(Entry::Close, {});
    });
  }
  bool failed() const { return failed_; }

  // On the main thread, in level order: shows, reports and places what the level does, as it
  // comes, and raises the level's failure. False when the workers stopped before the level ended.
  bool playBack(RunContext& runCtx) {
    std::vector<Entry> batch;
    for (;;) {
      bool ended = false;
      {
        std::unique_lock<std::mutex> lock(shared_.mutex);
        shared_.logged.wait(lock, [&] { return !log_.empty() || ended_ || shared_.stopping; });
        batch.swap(log_);
        if (batch.empty()) {
          if (!ended_) return false;
          ended = true;
        }
      }
      if (ended) raise();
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
          case Entry::Counted:
            countProblem();
            break;
          case Entry::Diagnosed:
            if (Diagnostics* diagnostics = runDiagnostics()) diagnostics->add(std::move(e.problem));
            break;
          case Entry::Open:
            // Checked where converting in turn creates it, with the same failure.
            checkOutput(runCtx, fileName_);
            break;
          case Entry::Close:
            if (!file_.place()) {
              const int error = errno;
              fatalError(format("Cannot write output file '%s'", fileName_.c_str()),
                         fileWhere(runCtx.settings.outputPath(fileName_), systemReason(error, "cannot be replaced")) + "\n");
            }
            runCtx.level.follow(std::move(left_));
            return true;
        }
      }
      batch.clear();
    }
  }

  // Once no worker runs: a file not put in its place leaves nothing behind.
  void discard() { file_.discard(); }

 private:
  struct Entry {
    enum Kind { Print, ReadLine, Report, Counted, Diagnosed, Open, Close } kind;
    std::string text;
    OutputFile* errorLog = nullptr;
    Problem problem = {};  // Diagnosed
  };

  void add(Entry::Kind kind, std::string_view text, OutputFile* errorLog = nullptr) {
    publish(Entry{kind, std::string(text), errorLog});
  }
  void publish(Entry entry) {
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      log_.push_back(std::move(entry));
    }
    shared_.logged.notify_one();
  }

  // The level's file as far as it got, as converting in turn leaves it, then its failure.
  [[noreturn]] void raise() {
    (void)file_.place();
    if (error_) std::rethrow_exception(error_);
    fatalError(*fatalMessage_, fatalWhere_);
  }

  // A failure ends the level: nothing allocates between it and the main thread seeing it, so
  // that running out of memory on a worker ends the run like on the main thread.
  template <typename Step>
  void run(Step step) {
    if (failed_) return;
    setThreadConsoleSink(this);
    try {
      step();
    } catch (const ConversionAbort&) {
      // fatalError leaves its message; any other abort is raised again as it is.
      if (!fatalMessage_) error_ = std::current_exception();
      failed_ = true;
    } catch (...) {
      error_ = std::current_exception();
      failed_ = true;
    }
    setThreadConsoleSink(nullptr);
    if (!failed_) return;
    file_.abandon();
    {
      std::lock_guard<std::mutex> lock(shared_.mutex);
      ended_ = true;
    }
    shared_.logged.notify_one();
  }

  const RunContext& runCtx_;
  std::unique_ptr<RunContext> ctx_;  // while the level is converted
  LevelState left_;  // what a finished level leaves for the run (its grid aside)
  JReader cursor_;
  LevelHalf half_;
  const size_t index_;
  Shared& shared_;
  std::string fileName_;
  OutputFile file_;
  JWriter writer_{file_};
  std::optional<std::string> fatalMessage_;
  std::string fatalWhere_;
  std::exception_ptr error_;
  bool failed_ = false;
  std::vector<Entry> log_;  // not yet played back
  bool ended_ = false;      // failed: the log is complete
};

class LevelWorkers {
 public:
  // At most window levels are held in memory ahead of the one played back. Levels are laid over
  // grid in level order.
  LevelWorkers(LevelCellGrid& grid, Shared& shared, size_t window)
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
  void playBack(RunContext& ctx) {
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

  void work() {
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

  LevelCellGrid& grid_;
  Shared& shared_;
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

}  // namespace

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
  Shared shared;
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

// ---------------------------------------------------------------------------------------------
// Levels converted while the design is read

namespace {

// What the preparation shows or reports is the real run's to show: here it is dropped.
class Silent : public ConsoleSink {
 public:
  void print(std::string_view) override {}
  void readLine() override {}
  void report(std::string_view, OutputFile*) override {}
  void fatal(std::string_view, std::string_view) override {}
  void problem(const Problem&) override {}
  void counted() override {}
};

}  // namespace

struct EarlyLevels::Work {
  Shared shared;
  std::unique_ptr<LevelWorkers> pool;
};

EarlyLevels::EarlyLevels(const RunContext& ctx, const JReader& reader, std::vector<std::string> rootNames,
                         Prepare prepare, unsigned workers, unsigned workersAfter)
    : ctx_(std::make_unique<RunContext>(ctx.forOneLevel())),
      reader_(reader),
      rootNames_(std::move(rootNames)),
      rootMembers_(rootNames_.size(), 0),
      prepare_(std::move(prepare)),
      workers_(workers),
      workersAfter_(workersAfter),
      // On the parsing thread, which made the workers before any wake.
      faultAhead_([this] {
        if (work_) work_->shared.changed.notify_all();
      }) {
  // The run-wide grid as the levels find it.
  ctx_->level.cellGrid = std::make_unique<LevelCellGrid>();
}

EarlyLevels::~EarlyLevels() = default;

void EarlyLevels::rootMember(NodeId member, const NameTable& names) {
  if (broken_ || work_) return;
  const std::string_view name = reader_.doc().nameOf(reader_.doc().nodes[member]);
  for (size_t i = 0; i < rootNames_.size(); ++i) {
    if (!rootMembers_[i] && rootNames_[i] == name) rootMembers_[i] = member;
  }
  // The preparation need not wait for the first level: the processors are idle until then.
  if (std::find(rootMembers_.begin(), rootMembers_.end(), NodeId{0}) != rootMembers_.end()) return;
  try {
    takeNames(names);
    startWork();
  } catch (...) {
    broken_ = true;
  }
}

void EarlyLevels::takeNames(const NameTable& names) {
  if (names_.empty() || names.size() != namesSize_) {
    names_.push_back(std::make_unique<NameTable>(names.snapshot()));
    namesSize_ = names.size();
  }
}

void EarlyLevels::element(NodeId element, const NameTable& names) {
  if (broken_) return;
  try {
    // A level that is no object fails as the run reads it.
    if (!reader_.doc().nodes[element].members()) throw ConversionAbort{};
    takeNames(names);
    if (!work_) startWork();
    JReader level = reader_.enteredAt(element, false, *names_.back());
    level.optional = true;  // as the walk over the levels leaves it
    work_->pool->add(std::make_unique<LevelJob>(*ctx_, level, elements_.size(), work_->shared));
    elements_.push_back(element);
  } catch (...) {
    broken_ = true;
  }
}

void EarlyLevels::startWork() {
  // The root members as they are now, on this thread: the parse goes on meanwhile.
  preparedFrom_ = rootMembers_;
  for (NodeId member : preparedFrom_) {
    if (!member || !reader_.doc().nodes[member].elements()) throw ConversionAbort{};
    prepareCursors_.push_back(reader_.enteredAt(member, true, *names_.back()));
  }
  work_ = std::make_unique<Work>();
  work_->pool = std::make_unique<LevelWorkers>(*ctx_->level.cellGrid, work_->shared, SIZE_MAX);
  work_->pool->start(workers_, [this] {
    Silent silent;
    setThreadConsoleSink(&silent);
    bool ok = true;
    try {
      prepare_(*ctx_, prepareCursors_);
    } catch (...) {
      ok = false;
    }
    setThreadConsoleSink(nullptr);
    return ok;
  }, [this] { return faultAhead_.step(); });
  if (!work_->pool->started()) throw ConversionAbort{};
}

void EarlyLevels::parseEnded(const JReader& root) {
  if (!work_) return;
  work_->pool->allAdded();
  if (workersAfter_ > workers_) work_->pool->moreThreads(workersAfter_ - workers_);
  for (size_t i = 0; i < rootNames_.size(); ++i) {
    const JNode* first = root.findNth(rootNames_[i], 0);
    if (first != (preparedFrom_[i] ? &root.doc().nodes[preparedFrom_[i]] : nullptr)) broken_ = true;
  }
}

bool EarlyLevels::playBack(RunContext& ctx, const JReader& levels) {
  if (!work_ || broken_) return false;
  LevelWorkers& pool = *work_->pool;
  // A level that failed while the design was read (out of memory beside the parse, say) is
  // converted again after it, as the run would have.
  if (!pool.prepared() || pool.anyFailed()) return false;
  // The levels read their inputs from the preparation: it must have come to what the run has.
  const RunContext& early = *ctx_;
  if (!early.design.sameFound(ctx.design)) return false;
  // And the run's levels must be those converted.
  std::vector<NodeId> listed;
  JReader walk(levels);
  walk.optional = true;
  while (walk.nextElement()) listed.push_back(walk.elementNode());
  if (listed != elements_) return false;
  if (playedFlag) *playedFlag = true;
  pool.playBack(ctx);
  ctx.level.cellGrid = std::move(ctx_->level.cellGrid);
  return true;
}

void EarlyLevels::abandon() { work_.reset(); }

}  // namespace zorv
