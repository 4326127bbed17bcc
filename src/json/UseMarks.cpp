#include "json/UseMarks.hpp"

#include <algorithm>
#include <cctype>

namespace zorv {

UseMarks::UseMarks(uint32_t nodes) : marks_(new std::atomic<uint8_t>[nodes]()) {}

void UseMarks::missed(NodeId object, std::string_view name) {
  set(object, kSearched);
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string>& names = misses_[object];
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

std::string UseMarks::foldedName(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (const char c : name) {
    if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

size_t UseMarks::editDistance(std::string_view a, std::string_view b) {
  // Three rows of the classic table: the one before the previous is for the swaps.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::vector<UseMarks::Unused> UseMarks::unusedMembers(const JDocument& doc) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Unused> unused;
  // The nodes whose lists are being walked, each with the next node of its list to look at.
  struct Walk {
    NodeId node;
    NodeId next;
    bool members;
  };
  std::vector<Walk> walks;
  auto lineOf = [&](const JNode& n) {
    return n.members() ? doc.lists[n.members()].line : n.elements() ? doc.lists[n.elements()].line : n.line;
  };
  // The used members of one object by folded name, made when the object's first unused member
  // is met, so that an object of many unused members is walked twice, not once per member.
  NodeId foldedFor = ~NodeId{0};
  std::unordered_map<std::string, NodeId> usedByFolded;
  auto usedLike = [&](NodeId object, const std::string& name) -> NodeId {
    if (foldedFor != object) {
      foldedFor = object;
      usedByFolded.clear();
      for (NodeId m = doc.lists[doc.nodes[object].members()].first; m; m = doc.nodes[m].next) {
        if (get(m) & kFound) usedByFolded.emplace(foldedName(doc.nameOf(doc.nodes[m])), m);
      }
    }
    auto it = usedByFolded.find(foldedName(name));
    return it == usedByFolded.end() ? 0 : it->second;
  };
  auto enter = [&](NodeId id) {
    const JNode& n = doc.nodes[id];
    if (get(id) & kWhole) return;
    if (n.members()) {
      // An object no lookup searched was read as a whole, or not at all (its member was found
      // and nothing more): nothing in it is reported.
      if (get(id) & kSearched) walks.push_back(Walk{id, doc.lists[n.members()].first, true});
    } else if (n.elements()) {
      walks.push_back(Walk{id, doc.lists[n.elements()].first, false});
    }
  };
  enter(doc.root);
  while (!walks.empty()) {
    Walk& walk = walks.back();
    const NodeId id = walk.next;
    if (!id) {
      walks.pop_back();
      continue;
    }
    const JNode& n = doc.nodes[id];
    walk.next = n.next;
    if (walk.members && !(get(id) & kFound)) {
      Unused u;
      u.line = lineOf(n);
      u.name = std::string(doc.nameOf(n));
      if (const NodeId used = usedLike(walk.node, u.name)) {
        u.shadowed = std::string(doc.nameOf(doc.nodes[used]));
        u.shadowedLine = lineOf(doc.nodes[used]);
      }
      auto missedHere = misses_.find(walk.node);
      if (missedHere != misses_.end()) {
        // Near enough to be a slip of the keys: one edit in four characters.
        size_t best = (u.name.size() + 2) / 4 + 1;
        for (const std::string& name : missedHere->second) {
          const size_t d = editDistance(u.name, name);
          if (d < best || (d == best && !u.suggestion.empty() && name < u.suggestion)) {
            best = d;
            u.suggestion = name;
          }
        }
      }
      unused.push_back(std::move(u));
      continue;
    }
    enter(id);
  }
  return unused;
}

}  // namespace zorv
