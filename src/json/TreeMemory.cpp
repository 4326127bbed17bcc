#include "json/TreeMemory.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "json/TextScans.hpp"
#include "platform/FileMemory.hpp"

namespace zorv {

using textscan::sameText;

void* takeSupplied(ChunkSupply& supply, size_t index) { return supply.take(index); }

ChunkSupply::~ChunkSupply() {
  for (const Made& made : ahead_) releaseLarge(made.block, chunkBytes_, hugePages_);
}

bool ChunkSupply::topUp(size_t before) noexcept {
  size_t index;
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ahead_.size() >= lead_ || taken_ + ahead_.size() >= before) return false;
    index = taken_ + ahead_.size();
    ahead_.emplace_back();
  } catch (const std::bad_alloc&) {
    return false;  // the pool makes its chunks itself
  }
  char* block = nullptr;
  try {
    block = static_cast<char*>(allocateLarge(chunkBytes_, hugePages_));
    // A write to every small page faults the chunk in, huge pages or not.
    for (size_t at = 0; at < chunkBytes_; at += 4096) block[at] = 0;
  } catch (const std::bad_alloc&) {
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Made& made = ahead_[index - taken_];  // the pool waits for it: still there
    made.block = block;
    made.done = true;
  }
  madeOne_.notify_all();
  return true;
}

void* ChunkSupply::take(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (index != taken_) return nullptr;  // not in order: the pool's own
  if (ahead_.empty()) {
    ++taken_;  // from now on the next one
    return nullptr;
  }
  madeOne_.wait(lock, [this] { return ahead_.front().done; });
  void* block = ahead_.front().block;
  ahead_.pop_front();
  ++taken_;
  return block;
}

void FaultAhead::open(ChunkSupply* nodes, ChunkSupply* lists, char* text, size_t textCapacity,
                      size_t inputSize) {
  std::lock_guard<std::mutex> lock(mutex_);
  nodes_ = nodes;
  lists_ = lists;
  text_ = text;
  textCapacity_ = textReserved_ = text ? textCapacity : 0;
  inputSize_ = inputSize;
  textFaulted_ = 0;
  wantedAt_ = 0;
  for (std::atomic<size_t>* made : {&taken_, &nodesMade_, &listsMade_, &textMade_}) made->store(0);
  open_ = true;
}

void FaultAhead::progress(size_t inputTaken, size_t nodes, size_t lists, size_t text) noexcept {
  nodesMade_.store(nodes, std::memory_order_relaxed);
  listsMade_.store(lists, std::memory_order_relaxed);
  textMade_.store(text, std::memory_order_relaxed);
  taken_.store(inputTaken, std::memory_order_release);
  // A wake costs the parse an interrupt to another processor: once in a while is enough.
  if (wanted_ && inputTaken >= wantedAt_) {
    wantedAt_ = inputTaken + kWantedEvery;
    wanted_();
  }
}

void FaultAhead::close(size_t textEnd) noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  open_ = false;
  idle_.wait(lock, [this] { return inFlight_ == 0; });
  // Huge pages fault in whole: up to the end of the last stretch.
  const size_t unused = (textEnd + 4095) & ~size_t{4095};
  const size_t faulted = std::min(textReserved_, (textFaulted_ + kTextStretch - 1) & ~(kTextStretch - 1));
  if (text_ && faulted > unused) discardPages(text_ + unused, faulted - unused);
  nodes_ = lists_ = nullptr;
  text_ = nullptr;
}

size_t FaultAhead::expected(const std::atomic<size_t>& made) const {
  const size_t taken = taken_.load(std::memory_order_acquire);
  if (taken == 0) return 0;
  // A twentieth more, for parts of the input denser than its start.
  const double share = static_cast<double>(inputSize_) / static_cast<double>(taken) * 1.05;
  return static_cast<size_t>(static_cast<double>(made.load(std::memory_order_relaxed)) * share);
}

bool FaultAhead::step() noexcept {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return false;
    ++inFlight_;
  }
  const auto chunksFor = [](size_t elements, size_t perChunk) { return (elements + perChunk - 1) / perChunk; };
  bool did = (nodes_ && nodes_->topUp(chunksFor(expected(nodesMade_), ChunkPool<JNode>::kChunk))) ||
             (lists_ && lists_->topUp(chunksFor(expected(listsMade_), ChunkPool<JNodeList>::kChunk))) ||
             stepText();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
  }
  idle_.notify_all();
  return did;
}

bool FaultAhead::stepText() noexcept {
  size_t at;
  size_t size;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t made = textMade_.load(std::memory_order_relaxed);
    // What the parse has passed needs no faulting any more; one stretch ahead of it is enough.
    if (textFaulted_ < made) textFaulted_ = made & ~(kTextStretch - 1);
    const size_t end = std::min(textCapacity_, expected(textMade_));
    if (textFaulted_ >= end || textFaulted_ >= made + kTextStretch) return false;
    at = textFaulted_;
    size = std::min(kTextStretch, end - at);
    textFaulted_ += size;
  }
  // Faults the pages in as a write would, without writing: the parse may be filling them.
  if (!faultInForWrite(text_ + at, size)) {
    std::lock_guard<std::mutex> lock(mutex_);
    textCapacity_ = 0;  // a system without it
  }
  return true;
}

NameTable::NameTable() { clear(); }

void NameTable::clear() {
  store_.clear();
  views_.assign(1, std::string_view("", 0));  // the empty name, with an address to copy and compare from
  slots_.assign(256, 0);
  slotHashes_.assign(256, 0);
}

NameTable NameTable::snapshot() const {
  NameTable copy;
  copy.views_ = views_;  // into this table's store, which never moves
  copy.slots_ = slots_;
  copy.slotHashes_ = slotHashes_;
  return copy;
}

uint64_t NameTable::hash(std::string_view name) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
  const char* p = name.data();
  size_t n = name.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n) {
    // The last one to seven bytes, in loads of a fixed size (a copy of n bytes is a call).
    uint64_t w;
    if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      w = first | uint64_t{last} << 32;
    } else {
      w = uint64_t{static_cast<unsigned char>(p[0])} | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
          uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    }
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  }
  return h ^ (h >> 29);
}

uint32_t NameTable::find(std::string_view name) const {
  if (name.empty()) return 0;
  const uint64_t h = hash(name);
  const auto tag = static_cast<uint32_t>(h);
  const size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return kNone;
    if (slotHashes_[i] == tag && sameText(views_[slot - 1], name)) return slot - 1;
  }
}

uint32_t NameTable::intern(std::string_view name) {
  if (name.empty()) return 0;
  const uint64_t h = hash(name);
  const auto tag = static_cast<uint32_t>(h);
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(h >> 32) & mask;
  for (;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) break;
    if (slotHashes_[i] == tag && sameText(views_[slot - 1], name)) return slot - 1;
  }
  store_.emplace_back(name);
  views_.push_back(store_.back());  // deque elements never move
  const auto id = static_cast<uint32_t>(views_.size() - 1);
  slots_[i] = id + 1;
  slotHashes_[i] = tag;
  if (views_.size() * 2 > slots_.size()) grow();
  return id;
}

void NameTable::grow() {
  const size_t size = slots_.size() * 2;
  slots_.assign(size, 0);
  slotHashes_.assign(size, 0);
  for (uint32_t id = 1; id < views_.size(); ++id) {
    const uint64_t h = hash(views_[id]);
    size_t i = static_cast<size_t>(h >> 32) & (size - 1);
    while (slots_[i] != 0) i = (i + 1) & (size - 1);
    slots_[i] = id + 1;
    slotHashes_[i] = static_cast<uint32_t>(h);
  }
}

JDocument::JDocument() { clear(); }

void JDocument::clear(bool hugePages) {
  nodes.clear();
  lists.clear();
  nodes.hugePages = lists.hugePages = hugePages;
  nodes.add();  // index 0 means none
  lists.add();
  text.clear();
  names.clear();
  successors.assign(1, 0);
  nameLastList.assign(1, 0);
  root = 0;
}

uint32_t JDocument::internName(std::string_view name) {
  const uint32_t id = names.intern(name);
  if (id >= successors.size()) {
    successors.resize(id + 1, 0);
    nameLastList.resize(id + 1, 0);
  }
  return id;
}


}  // namespace zorv
