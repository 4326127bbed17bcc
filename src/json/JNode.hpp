#pragma once
// The document tree. Nodes and lists live in chunked pools and refer to each other by index
// (0 is "none"), texts live in one arena and member names are interned: a 100 MB design
// stays well under twice its size in memory.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorv {

using NodeId = uint32_t;
using ListId = uint32_t;

struct JNode {
  uint32_t name = 0;      // interned name id; 0 is the empty name
  uint32_t valueOff = 0;  // value text in the document's text arena
  uint32_t valueLen = 0;
  ListId members = 0;     // set when the value is an object
  ListId elements = 0;    // set when the value is an array
  NodeId next = 0;
  int32_t line = 0;
};

struct JNodeList {
  NodeId first = 0;
  NodeId last = 0;
  int32_t line = 0;
};

// Pool with stable addresses and no reallocation peak: fixed-size chunks.
template <typename T>
class ChunkPool {
 public:
  static constexpr uint32_t kShift = 14;
  static constexpr uint32_t kChunk = 1u << kShift;
  uint32_t add() {
    if ((count_ & (kChunk - 1)) == 0) chunks_.emplace_back(new T[kChunk]);
    return count_++;
  }
  T& operator[](uint32_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  const T& operator[](uint32_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  uint32_t size() const { return count_; }
  void clear() {
    chunks_.clear();
    count_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  uint32_t count_ = 0;
};

struct JDocument {
  ChunkPool<JNode> nodes;     // index 0 is a dummy so that 0 means none
  ChunkPool<JNodeList> lists;  // likewise
  std::string text;            // value texts, back to back
  std::deque<std::string> names{std::string()};  // stable: nameIds keys point into it
  std::unordered_map<std::string_view, uint32_t> nameIds;
  NodeId root = 0;
  // Per name id (0: the start of an object), the name that followed it most recently.
  std::vector<uint32_t> successors{0};
  uint32_t successor(uint32_t name) const { return successors[name]; }
  void setSuccessor(uint32_t name, uint32_t next) { successors[name] = next; }

  JDocument();
  void clear();
  uint32_t internName(std::string_view name);
  // Name id, or UINT32_MAX when no node has that name.
  uint32_t lookupName(std::string_view name) const;
  std::string_view nameOf(const JNode& n) const { return names[n.name]; }
  std::string_view valueOf(const JNode& n) const {
    return std::string_view(text.data() + n.valueOff, n.valueLen);
  }
};

}  // namespace zorv
