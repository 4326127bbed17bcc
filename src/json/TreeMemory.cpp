#include "json/JNode.hpp"

#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "json/TextScans.hpp"

namespace zorv {

using textscan::sameText;

#ifdef __linux__
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
size_t hugePageMultiple(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace
#endif

void* allocateLarge(size_t bytes, bool hugePages) {
#ifdef __linux__
  if (hugePages) {
    // Mapped with a huge page's slack, then trimmed to start on a huge-page boundary.
    const size_t size = hugePageMultiple(bytes);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (at + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
    if (aligned > at) munmap(mapped, aligned - at);
    munmap(reinterpret_cast<void*>(aligned + size), at + kHugePage - aligned);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the pages are just smaller
    return block;
  }
#endif
  (void)hugePages;
  return ::operator new(bytes);
}

void releaseLarge(void* block, size_t bytes, bool hugePages) noexcept {
  if (!block) return;
#ifdef __linux__
  if (hugePages) {
    munmap(block, hugePageMultiple(bytes));
    return;
  }
#endif
  (void)bytes;
  (void)hugePages;
  ::operator delete(block);
}

ChunkSupply::~ChunkSupply() {
  for (const Made& made : ahead_) releaseLarge(made.block, chunkBytes_, hugePages_);
}

void ChunkSupply::topUp() noexcept {
  size_t index;
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ahead_.size() >= lead_) return;
    index = taken_ + ahead_.size();
    ahead_.emplace_back();
  } catch (const std::bad_alloc&) {
    return;  // the pool makes its chunks itself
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

NameTable::NameTable() { clear(); }

void NameTable::clear() {
  store_.clear();
  views_.assign(1, std::string_view());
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
