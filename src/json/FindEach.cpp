#include <algorithm>

#include "json/JReader.hpp"
#include "json/TextScans.hpp"
#include "json/UseMarks.hpp"

namespace zorv {

// Records with many members (map cells above all) read each one by name: one pass over the
// members costs a compare or two per member, where a lookup by name each may search the list.
void JReader::findEach(const std::string_view* names, size_t n, const JNode** out) {
  using textscan::sameText;
  std::fill(out, out + n, nullptr);
  const JNode& cur = node(current_);
  if (!cur.members()) return;
  size_t next = 0;  // the name the usual order expects
  // Each node is looked up once: finding it in its pool costs a division.
  for (NodeId m = doc_->lists[cur.members()].first; m;) {
    const JNode& member = node(m);
    const std::string_view name = nameOf(member);
    size_t i = next;
    if (i == n || !sameText(names[i], name)) {
      for (i = 0; i < n && !sameText(names[i], name); ++i) {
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
