#pragma once
// What the conversion looked up in the tree, for the warnings about members it never used. Kept
// only when asked for: the default run has none and pays one test of a pointer per lookup.
// Level workers look up side by side, so the marks are atomic bytes (one per node) and the names
// that lookups missed are kept under a lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/JNode.hpp"

namespace zorv {

class UseMarks {
 public:
  explicit UseMarks(uint32_t nodes);

  // A lookup in object found member (none: it missed name).
  void found(NodeId object, NodeId member) {
    set(object, kSearched);
    set(member, kFound);
  }
  void missed(NodeId object, std::string_view name);
  // The node is read as a whole: nothing inside it is reported.
  void whole(NodeId node) { set(node, kWhole); }

  struct Unused {
    int32_t line = 0;
    std::string name;
    std::string suggestion;  // a name a lookup in the same object missed, or empty
    // A used member of the same object whose name differs from this one only in spaces or
    // letter case (what a slip of the exporter makes), with its line; empty when none.
    std::string shadowed;
    int32_t shadowedLine = 0;
  };
  // In document order: each member of an object that lookups searched, but that none found.
  // The value of such a member is not searched further, nor is anything read as a whole.
  std::vector<Unused> unusedMembers(const JDocument& doc) const;

  // The name without spaces and with ASCII letters in lower case.
  static std::string foldedName(std::string_view name);

  // Optimal string alignment distance (a swap of two neighbours counts one).
  static size_t editDistance(std::string_view a, std::string_view b);

 private:
  enum : uint8_t { kFound = 1, kSearched = 2, kWhole = 4 };
  void set(NodeId node, uint8_t bit) {
    // Most lookups find what was found before: reading first spares the locked write.
    std::atomic<uint8_t>& mark = marks_[node];
    if (!(mark.load(std::memory_order_relaxed) & bit)) mark.fetch_or(bit, std::memory_order_relaxed);
  }
  uint8_t get(NodeId node) const { return marks_[node].load(std::memory_order_relaxed); }

  std::unique_ptr<std::atomic<uint8_t>[]> marks_;
  mutable std::mutex mutex_;
  std::unordered_map<NodeId, std::vector<std::string>> misses_;  // by object
};

}  // namespace zorv
