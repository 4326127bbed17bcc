#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json/JParser.hpp"
#include "json/JReader.hpp"

namespace zorv {

struct RunContext;

// Levels converted while the design is still read: as the parse tells of each level it has
// read, a worker converts it into a temporary file, and nothing of it is shown yet. The levels
// need the build stamp, the monster names and the items: `prepare` reads those first, into a
// copy of the run's context, from the root members named in rootNames as they stood when the
// last of them or the first level was read, whichever came first (cursors entered into each, in
// that order; without a list of each name by then nothing is done early). When the run comes to
// its levels, the early ones are played back as side by side ones are (a level
// that fails fails as it would there) if the preparation succeeded and the run has come to the
// same inputs and the same levels; else they leave nothing, and the run converts its levels as
// it would have.
class EarlyLevels final : public ParseWatcher {
 public:
  using Prepare = std::function<void(RunContext& early, std::vector<JReader>& rootMembers)>;

  // ctx: as the run stands before the parse; reader: the main reader, whose parse is watched;
  // workers threads while it reads, workersAfter once it is done.
  EarlyLevels(const RunContext& ctx, const JReader& reader, std::vector<std::string> rootNames, Prepare prepare,
              unsigned workers, unsigned workersAfter);
  ~EarlyLevels();
  EarlyLevels(const EarlyLevels&) = delete;
  EarlyLevels& operator=(const EarlyLevels&) = delete;

  void rootMember(NodeId member, const NameTable& names) override;
  void element(NodeId element, const NameTable& names) override;

  // After the parse, with a cursor at the root: no more levels come, and the root members the
  // preparation read must be the run's.
  void parseEnded(const JReader& root);
  // At the run's levels: false when the run must convert them itself (call abandon() first).
  bool playBack(RunContext& ctx, const JReader& levels);
  // Stops the work and removes what it wrote.
  void abandon();
  // For the parse: the workers fault in the tree's next memory while they have no level.
  FaultAhead* faultAhead() { return &faultAhead_; }

 private:
  struct Work;
  // A copy of the parse's names for the cursors made from now on, when it has more than the last.
  void takeNames(const NameTable& names);
  // Starts the workers on the preparation, from the root members read so far and the last names
  // taken; throws when a member is missing or no list.
  void startWork();

  std::unique_ptr<RunContext> ctx_;  // the levels' inputs, once prepared
  const JReader& reader_;
  std::vector<std::string> rootNames_;
  std::vector<NodeId> rootMembers_;   // on the parsing thread
  std::vector<NodeId> preparedFrom_;  // what the preparation reads
  std::vector<JReader> prepareCursors_;
  Prepare prepare_;
  unsigned workers_;
  unsigned workersAfter_;
  std::vector<std::unique_ptr<NameTable>> names_;  // what the level cursors read with
  uint32_t namesSize_ = 0;
  std::vector<NodeId> elements_;
  bool broken_ = false;  // the early levels cannot stand
  FaultAhead faultAhead_;  // before the workers, which use it until they stop
  std::unique_ptr<Work> work_;
};

}  // namespace zorv
