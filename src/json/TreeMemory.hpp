#pragma once
// Beside the tree's memory (JNode.hpp): the helpers that fault its next chunks and texts in on
// other threads, ahead of the parse that fills them.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "json/JNode.hpp"

namespace zorv {

// The next few chunks of a pool, their memory faulted in by other threads while the pool's own
// thread fills the chunks before them: on a virtual machine the first touch of fresh memory can
// cost more than filling it, and the lexers that run ahead of the reader have the time.
class ChunkSupply {
 public:
  // Chunks of chunkBytes, allocated as the pool would (allocateLarge); at most lead made ahead.
  ChunkSupply(size_t chunkBytes, bool hugePages, unsigned lead, size_t firstIndex)
      : chunkBytes_(chunkBytes), hugePages_(hugePages), lead_(lead), taken_(firstIndex) {}
  ChunkSupply(const ChunkSupply&) = delete;
  ChunkSupply& operator=(const ChunkSupply&) = delete;
  ~ChunkSupply();  // once no thread calls topUp any more: frees what was made and not taken

  // From any thread: makes one more chunk when fewer than lead wait and its index is below
  // before (false: none made). Memory that cannot be had is left to the pool, which reports it
  // as usual.
  bool topUp(size_t before = SIZE_MAX) noexcept;
  // From the pool's thread, for its chunks in order: chunk index if made (waiting while another
  // thread makes it), else null, and no other thread will make that one.
  void* take(size_t index);

 private:
  struct Made {
    void* block = nullptr;
    bool done = false;
  };
  const size_t chunkBytes_;
  const bool hugePages_;
  const unsigned lead_;
  std::mutex mutex_;
  std::condition_variable madeOne_;
  size_t taken_;            // the index of ahead_.front()
  std::deque<Made> ahead_;  // the chunks taken_, taken_ + 1, ... being made or made
};

// The tree's next memory faulted in by threads that would otherwise wait: the workers of the
// levels converted while the design is read, whenever the parse has no level for them. The
// parse opens it with the supplies of its pools and the text arena it fills in order, tells it
// how far it got, and closes it before the supplies go; idle threads call step().
class FaultAhead {
 public:
  // wanted: called on the parse's thread when what was faulted ahead runs low; may be empty.
  explicit FaultAhead(std::function<void()> wanted = {}) : wanted_(std::move(wanted)) {}
  FaultAhead(const FaultAhead&) = delete;
  FaultAhead& operator=(const FaultAhead&) = delete;

  // From any thread: one piece of work (a chunk, a stretch of the arena); false when there is
  // none now.
  bool step() noexcept;

  // From the parse of an input of inputSize bytes: the supplies of its node and list pools, and
  // the text arena's memory (null: none).
  void open(ChunkSupply* nodes, ChunkSupply* lists, char* text, size_t textCapacity, size_t inputSize);
  // How far the parse got: input bytes taken, and the nodes, lists and text bytes they made.
  void progress(size_t inputTaken, size_t nodes, size_t lists, size_t text) noexcept;
  // Waits for the steps in flight; no later step does anything. The arena's memory past its
  // last text (at textEnd) is given back.
  void close(size_t textEnd) noexcept;

 private:
  // What the whole input will likely make, from what its start made: memory past it would only
  // be held for nothing.
  size_t expected(const std::atomic<size_t>& made) const;
  bool stepText() noexcept;

  static constexpr size_t kTextStretch = size_t{2} << 20;
  static constexpr size_t kWantedEvery = size_t{2} << 20;  // input bytes
  const std::function<void()> wanted_;
  size_t wantedAt_ = 0;  // on the parse's thread
  std::mutex mutex_;
  std::condition_variable idle_;
  bool open_ = false;
  unsigned inFlight_ = 0;
  ChunkSupply* nodes_ = nullptr;
  ChunkSupply* lists_ = nullptr;
  char* text_ = nullptr;
  size_t textCapacity_ = 0;  // 0 once the system turned faulting ahead down
  size_t textReserved_ = 0;
  size_t inputSize_ = 0;
  size_t textFaulted_ = 0;  // under the lock
  std::atomic<size_t> taken_{0};
  std::atomic<size_t> nodesMade_{0};
  std::atomic<size_t> listsMade_{0};
  std::atomic<size_t> textMade_{0};
};

}  // namespace zorv
