// A level reads only its own subtree of the tree still being built (which never moves in memory
// and where nothing read changes), through names copied when it was handed over.
#include "levels/EarlyLevels.hpp"

#include <algorithm>
#include <utility>

#include "levels/LevelScheduler.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"
#include "run/RunContext.hpp"

namespace zorv {

namespace {

// What the preparation shows or reports is the real run's to show: here it is dropped.
class Silent final : public Reporter {
 public:
  void deliver(const Report&) override {}
};

}  // namespace

struct EarlyLevels::Work {
  LevelsShared shared;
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
    const ReporterScope silenced(&silent);
    try {
      prepare_(*ctx_, prepareCursors_);
    } catch (...) {
      return false;
    }
    return true;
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
  reporter().deliver(Report(Report::Kind::Trace, "early levels played back"));
  pool.playBack(ctx);
  ctx.level.cellGrid = std::move(ctx_->level.cellGrid);
  return true;
}

void EarlyLevels::abandon() { work_.reset(); }

}  // namespace zorv
