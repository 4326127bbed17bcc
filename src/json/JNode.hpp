#pragma once
// The document tree. Nodes and lists live in chunked pools and refer to each other by index
// (0 is "none"), texts live in one arena and member names are interned: a 100 MB design
// stays well under twice its size in memory.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/FileMemory.hpp"

namespace zorv {

using NodeId = uint32_t;
using ListId = uint32_t;

// Twenty bytes: a scalar's text (offset and length in the document's text arena), or for an
// object or an array its list in place of the text. The line counter stays below 2^31, so the
// top bit of line is free for one mark a node.
struct JNode {
  static constexpr uint32_t kMembers = UINT32_MAX;  // in length: text is the member list
  static constexpr uint32_t kElements = UINT32_MAX - 1;  // the element list
  static constexpr uint32_t kMaxLength = UINT32_MAX - 2;

  uint32_t name = 0;  // interned name id; 0 is the empty name
  uint32_t text = 0;
  uint32_t length = 0;
  NodeId next = 0;
  int32_t line = 0;

  ListId members() const { return length == kMembers ? text : 0; }    // set when the value is an object
  ListId elements() const { return length == kElements ? text : 0; }  // set when it is an array
  void setMembers(ListId list) {
    text = list;
    length = kMembers;
  }
  void setElements(ListId list) {
    text = list;
    length = kElements;
  }
};
static_assert(sizeof(JNode) == 20, "the tree's size is mostly its nodes");

struct JNodeList {
  NodeId first = 0;
  NodeId last = 0;
  int32_t line = 0;
  // False when no name occurs twice among the members, so that a lookup may start anywhere
  // and still find the first. Set conservatively by the parser.
  bool namesMayRepeat = false;
};

struct LargeRelease {
  size_t bytes = 0;
  bool hugePages = false;
  void operator()(void* block) const { releaseLarge(block, bytes, hugePages); }
};

class ChunkSupply;
// The chunk of this index if the supply made it ahead (TreeMemory.hpp), else null.
void* takeSupplied(ChunkSupply& supply, size_t index);

// Pool with stable addresses and no reallocation peak: fixed-size chunks, each element
// constructed once, when it is added.
template <typename T>
class ChunkPool {
  static_assert(std::is_trivially_destructible_v<T>, "chunks are freed without destructors");

 public:
  // As many as fill 2 MB, one huge page, with none of it left over (an index is divided by a
  // constant, which costs a multiplication).
  static constexpr uint32_t kChunk = static_cast<uint32_t>((size_t{2} << 20) / sizeof(T));
  static constexpr size_t kChunkBytes = sizeof(T) * kChunk;
  bool hugePages = false;  // for the chunks still to come
  ChunkSupply* supply = nullptr;  // where the chunks still to come are taken first
  uint32_t add(const T& value = T()) {
    uint32_t id;
    push(value, id);
    return id;
  }
  // Adds T{fields...}; returns it and sets id to its index.
  template <typename... Fields>
  T& emplace(uint32_t& id, Fields... fields) {
    if (tailUsed_ == kChunk) addChunk();
    T* const added = new (tail_ + tailUsed_++) T{fields...};
    id = count_++;
    return *added;
  }
  // Adds a copy of value; returns it and sets id to its index.
  T& push(const T& value, uint32_t& id) {
    if (tailUsed_ == kChunk) addChunk();
    T* const added = new (tail_ + tailUsed_++) T(value);
    id = count_++;
    return *added;
  }
  T& operator[](uint32_t i) { return chunks_[i / kChunk].get()[i % kChunk]; }
  const T& operator[](uint32_t i) const { return chunks_[i / kChunk].get()[i % kChunk]; }
  // Reads elements along a walk by index (the members of a list, say), where most lie in the
  // chunk of the one before: those are found without the division of operator[].
  class Walker {
   public:
    // Reads nothing of the pool yet: other threads may read a tree that grows.
    explicit Walker(const ChunkPool& pool) : pool_(pool) {}
    const T& operator[](uint32_t i) {
      if (uint64_t{i} - first_ >= kChunk) {  // unsigned: an index before first_ too
        first_ = uint64_t{i / kChunk} * kChunk;
        chunk_ = pool_.chunks_[i / kChunk].get();
      }
      return chunk_[uint64_t{i} - first_];
    }

   private:
    const ChunkPool& pool_;
    const T* chunk_ = nullptr;  // the chunk that holds first_ on
    uint64_t first_ = uint64_t{1} << 32;  // past every index: the first read finds its chunk
  };
  Walker walker() const { return Walker(*this); }
  uint32_t size() const { return count_; }
  size_t chunks() const { return chunks_.size(); }
  // Room in the chunk index for this many elements, so that adding them never moves it: other
  // threads may then read what was added while more is.
  void reserve(size_t elements) { chunks_.reserve(elements / kChunk + 1); }
  void clear() {
    chunks_.clear();
    tail_ = nullptr;
    tailUsed_ = kChunk;
    count_ = 0;
    hugePages = false;
  }

 private:
  void addChunk() {
    void* block = supply ? takeSupplied(*supply, chunks_.size()) : nullptr;
    if (!block) block = allocateLarge(kChunkBytes, hugePages);
    std::unique_ptr<T, LargeRelease> chunk(static_cast<T*>(block), LargeRelease{kChunkBytes, hugePages});
    chunks_.push_back(std::move(chunk));
    tail_ = chunks_.back().get();
    tailUsed_ = 0;
  }
  std::vector<std::unique_ptr<T, LargeRelease>> chunks_;
  // What every add writes, on a cache line of its own: threads that read the tree while it
  // grows read the chunk index above.
  alignas(64) T* tail_ = nullptr;  // the last chunk
  uint32_t tailUsed_ = kChunk;  // of the last chunk
  uint32_t count_ = 0;
};

// The value texts, back to back. Like a growing string, but writers may ask for room and fill it
// directly; sixteen spare bytes past the room let them copy whole words.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void reserve(size_t n, bool hugePages = false) {
    if (n > capacity_) reallocate(n, hugePages);
  }
  void clear() {
    data_.reset();
    size_ = capacity_ = 0;
  }
  // Room for n more bytes, sixteen spare ones after them; commit() what was written.
  char* room(size_t n) {
    if (capacity_ - size_ < n + 16) reallocate(std::max(capacity_ * 2, size_ + n + 16), data_.get_deleter().hugePages);
    return data_.get() + size_;
  }
  void commit(size_t n) { size_ += n; }
  void truncate(size_t n) { size_ = n; }

 private:
  void reallocate(size_t n, bool hugePages) {
    std::unique_ptr<char, LargeRelease> bigger(static_cast<char*>(allocateLarge(n, hugePages)),
                                               LargeRelease{n, hugePages});
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
  }
  std::unique_ptr<char, LargeRelease> data_;
  size_t capacity_ = 0;
  alignas(64) size_t size_ = 0;  // as the chunk pools' counts, away from what readers read
};

// Member names by id: an open-addressing table over interned texts.
class NameTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  NameTable();
  void clear();
  // Id of the name, or kNone.
  uint32_t find(std::string_view name) const;
  uint32_t intern(std::string_view name);
  std::string_view text(uint32_t id) const { return views_[id]; }
  uint32_t size() const { return static_cast<uint32_t>(views_.size()); }
  // The names as they stand, for threads that read while more are interned; valid while this
  // table is.
  NameTable snapshot() const;

 private:
  static uint64_t hash(std::string_view name);
  void grow();
  std::deque<std::string> store_;         // stable: the views point into it
  std::vector<std::string_view> views_;   // by id; 0 is the empty name
  std::vector<uint32_t> slots_;           // id + 1, 0 for a free slot
  std::vector<uint32_t> slotHashes_;
};

struct JDocument {
  ChunkPool<JNode> nodes;     // index 0 is a dummy so that 0 means none
  ChunkPool<JNodeList> lists;  // likewise
  TextArena text;
  NameTable names;
  NodeId root = 0;
  // Per name id (0: the start of an object), the name that followed it most recently.
  std::vector<uint32_t> successors{0};
  // Per name id, the newest list that holds it (or a list inside that one).
  std::vector<ListId> nameLastList{0};
  uint32_t successor(uint32_t name) const { return successors[name]; }
  void setSuccessor(uint32_t name, uint32_t next) { successors[name] = next; }

  JDocument();
  // Empty again; the pools' chunks in huge pages, the first one included.
  void clear(bool hugePages = false);
  uint32_t internName(std::string_view name);
  std::string_view nameOf(const JNode& n) const { return names.text(n.name); }
  std::string_view valueOf(const JNode& n) const {
    return n.length > JNode::kMaxLength ? std::string_view() : std::string_view(text.data() + n.text, n.length);
  }
};

}  // namespace zorv
