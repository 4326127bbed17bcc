#include <algorithm>

#include "json/JReader.hpp"
#include "json/UseMarks.hpp"

namespace zorv {

void JReader::nameIds(const std::string_view* names, size_t n, uint32_t* ids) const {
  for (size_t i = 0; i < n; ++i) ids[i] = names_->find(names[i]);
}

// Records with many members (map cells above all) read each one by name: one pass over the
// members costs a compare or two of name ids per member, where a lookup by name each may
// search the list.
void JReader::findEach(const uint32_t* ids, size_t n, const JNode** out) {
  std::fill(out, out + n, nullptr);
  auto nodes = doc_->nodes.walker();
  const JNode& cur = nodes[current_];
  if (!cur.members()) return;
  size_t next = 0;  // the name the usual order expects
  for (NodeId m = doc_->lists[cur.members()].first; m;) {
    const JNode& member = nodes[m];
    size_t i = next;
    if (i == n || ids[i] != member.name) {
      for (i = 0; i < n && ids[i] != member.name; ++i) {
      }
    }
    if (i < n) {
      next = i + 1;
      if (!out[i]) {  // else a later member of a repeated name
        out[i] = &member;
        if (marks_) marks_->found(current_, m);
      }
    }
    m = member.next;
  }
}

}  // namespace zorv
