#include "json/PieceLexers.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "json/TreeMemory.hpp"

namespace zorv {

namespace {
std::atomic<size_t> failingPiece{SIZE_MAX};
}  // namespace

void failPieceForTests(size_t offset) { failingPiece.store(offset); }

size_t cutPoint(const unsigned char* bytes, size_t count, size_t scan, bool atFloor, bool& unsure) {
  unsure = false;
  while (scan < count) {
    const void* found = std::memchr(bytes + scan, '\n', count - scan);
    if (!found) break;
    const auto at = static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes);
    size_t run = 0;
    while (at > run && bytes[at - run - 1] == '\\') ++run;
    if (at == run && !atFloor) {
      unsure = true;  // the run may go on before the bytes
      break;
    }
    if (run % 2 == 0) return at + 1;
    scan = at + 1;
  }
  return SIZE_MAX;
}

size_t nextCut(const unsigned char* input, size_t size, size_t floor, size_t from) {
  if (from >= size) return size;
  if (from == floor) return floor;  // just after a line feed, or the start
  bool unsure = false;
  const size_t cut = cutPoint(input + floor, size - floor, from - 1 - floor, true, unsure);
  return cut == SIZE_MAX ? size : floor + cut;
}

PieceLexers::PieceLexers(const InputFile& input, size_t begin, char* texts, size_t pieceBytes, unsigned workers)
    : input_(input),
      size_(input.size()),
      texts_(texts),
      pieceBytes_(pieceBytes ? pieceBytes : 1),
      workers_(workers ? workers : 1),
      cut_(begin) {
  // Each slot holds its bytes and tokens until the reader is done with it, which is most of the
  // memory beside the tree: two pieces more than workers keep the reader fed (more bought no
  // time, only memory), and never more slots than the input has pieces.
  const size_t pieces = size_ > begin ? (size_ - begin + pieceBytes_ - 1) / pieceBytes_ : 1;
  slots_.resize(std::min(size_t{workers_} + 2, pieces));
}

// nextCut over the file: a few kilobytes around the point are read, and more only when no line
// feed is among them or a run of backslashes reaches back before them.
size_t PieceLexers::findCut(size_t floor, size_t from) {
  constexpr size_t kBack = 256;
  constexpr size_t kAhead = 4096;
  // A piece this long already, the input has few line feeds to cut at: the rest is one piece.
  const size_t kFarthest = std::max(16 * pieceBytes_, size_t{64} << 20);
  if (from >= size_) return size_;
  if (from == 0) return 0;
  size_t lo = from - 1 - std::min(from - 1 - floor, kBack);
  for (;;) {
    probe_.clear();
    size_t scan = from - 1 - lo;
    for (;;) {
      const size_t have = probe_.size();
      const size_t more = std::min(size_ - (lo + have), std::max(have, kAhead));
      if (more == 0 || have > kFarthest) return size_;
      probe_.resize(have + more);
      // A file cut short meanwhile: the lexers find out when they read the piece.
      if (!input_.read(lo + have, more, probe_.data() + have)) return size_;
      bool unsure = false;
      const size_t cut = cutPoint(probe_.data(), probe_.size(), scan, lo == floor, unsure);
      if (unsure) break;  // from the floor on
      if (cut != SIZE_MAX) return lo + cut;
      scan = probe_.size();
    }
    lo = floor;
  }
}

bool PieceLexers::define(Slot& slot) {
  if (cut_ >= size_) return false;
  slot.piece.begin = cut_;
  slot.piece.end = findCut(cut_, cut_ + pieceBytes_);
  slot.done = false;
  cut_ = slot.piece.end;
  return true;
}

bool PieceLexers::start() {
  for (Slot& slot : slots_) {
    if (!define(slot)) break;
    ++defined_;
  }
  // An input with few line feeds to cut at, such as one on a single line, would be lexed whole
  // before the reader could start, and held as tokens meanwhile: the reader's own tokenizer
  // does better there.
  const LexPiece& first = slots_[0].piece;
  if (first.end - first.begin > std::max(16 * pieceBytes_, size_t{64} << 20)) return false;
  return threads_.start(workers_, [this](unsigned) { run(); }) > 0;
}

const LexPiece* PieceLexers::next() {
  const size_t count = slots_.size();
  std::unique_lock<std::mutex> lock(mutex_);
  // A lexer for each new piece: waking them all for one (a wake is an interrupt to another
  // processor, dear on a virtual machine) cost the reader more than the lexing it waited for.
  while (defined_ < handed_ + count && define(slots_[defined_ % count])) {
    ++defined_;
    work_.notify_one();
  }
  if (handed_ && cut_ >= size_) {
    // No piece is left to lex in the slot that comes back: its memory goes now rather than at
    // the end, where the tree is largest.
    Slot& back = slots_[(handed_ - 1) % count];
    back.bytes.reset();
    back.bytesCapacity = 0;
    back.piece.tokens.release();
  }
  if (handed_ == defined_) return nullptr;
  Slot& slot = slots_[handed_ % count];
  done_.wait(lock, [&slot] { return slot.done; });
  ++handed_;
  return &slot.piece;
}

void PieceLexers::stop() noexcept { threads_.stopAndWait(); }

void PieceLexers::stopping() noexcept {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
}

void PieceLexers::run() noexcept {
  const size_t count = slots_.size();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || claimed_ < defined_; });
    if (stopping_) return;
    Slot& slot = slots_[claimed_++ % count];
    lock.unlock();
    LexPiece& piece = slot.piece;
    piece.failed = false;
    try {
      const size_t failing = failingPiece.load(std::memory_order_relaxed);
      if (failing >= piece.begin && failing < piece.end) throw std::bad_alloc();
      const size_t size = piece.end - piece.begin;
      if (slot.bytesCapacity < size) {
        slot.bytes.reset();
        slot.bytesCapacity = 0;
        slot.bytes.reset(new unsigned char[size]);
        slot.bytesCapacity = size;
      }
      piece.input = slot.bytes.get();
      piece.changed = !input_.read(piece.begin, size, slot.bytes.get());
      if (!piece.changed) {
        piece.textBase = piece.begin;
        lexTokens(size, piece.end == size_, texts_ + piece.begin, piece);
      }
    } catch (const std::bad_alloc&) {
      piece.failed = true;
    }
    lock.lock();
    slot.done = true;
    done_.notify_one();
    lock.unlock();
    for (ChunkSupply* supply : supplies) supply->topUp();
    lock.lock();
  }
}

}  // namespace zorv
