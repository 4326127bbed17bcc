#include "driver/UnusedMembers.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/DesignInput.hpp"
#include "json/JReader.hpp"
#include "json/UseMarks.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"

namespace zorv {

namespace {

// The tree gives a bare word at the end of a line the line after it (and an object the line of
// its brace): a member whose line does not hold its quoted name, where the line before does, is
// put on the line before. The design is read again for those lines only.
void placeOnNameLines(const std::string& path, std::vector<UseMarks::Unused>& unused) {
  std::vector<int32_t> wanted;
  for (const UseMarks::Unused& u : unused) {
    for (const int32_t at : {u.line, u.shadowedLine}) {
      wanted.push_back(at);
      wanted.push_back(at - 1);
    }
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::string ignored;
  FilePtr file = openForReading(path, ignored);
  if (!file) return;
  std::unordered_map<int32_t, std::string> lines;
  std::vector<char> block(1 << 16);
  int32_t line = 1;
  size_t next = 0;
  while (next < wanted.size() && wanted[next] < line) ++next;
  while (next < wanted.size()) {
    const size_t n = std::fread(block.data(), 1, block.size(), file.get());
    if (n == 0) break;
    for (size_t i = 0; i < n && next < wanted.size();) {
      const void* lf = std::memchr(block.data() + i, '\n', n - i);
      const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block.data()) : n;
      if (line == wanted[next]) lines[line].append(block.data() + i, end - i);
      if (!lf) break;
      if (line == wanted[next]) ++next;
      ++line;
      i = end + 1;
    }
  }
  auto holds = [&](int32_t at, const std::string& quoted) {
    auto it = lines.find(at);
    return it != lines.end() && it->second.find(quoted) != std::string::npos;
  };
  for (UseMarks::Unused& u : unused) {
    const std::string quoted = "\"" + u.name + "\"";
    if (!holds(u.line, quoted) && holds(u.line - 1, quoted)) --u.line;
    const std::string shadowed = "\"" + u.shadowed + "\"";
    if (!u.shadowed.empty() && !holds(u.shadowedLine, shadowed) && holds(u.shadowedLine - 1, shadowed)) --u.shadowedLine;
  }
}

}  // namespace

void reportUnusedMembers(const JReader& reader, const std::string& designPath) {
  const UseMarks* marks = reader.useMarks();
  if (!marks) return;
  std::vector<UseMarks::Unused> members = marks->unusedMembers(reader.doc());
  if (!members.empty()) placeOnNameLines(designPath, members);
  for (const UseMarks::Unused& unused : members) {
    std::string message = "member \"" + unused.name + "\" is not used";
    // A used twin explains the member better than any name a lookup missed.
    if (!unused.shadowed.empty()) {
      message += format("; it differs only in spaces or case from \"%s\" at line %d", unused.shadowed.c_str(),
                        unused.shadowedLine);
    } else if (!unused.suggestion.empty()) {
      message += "; did you mean \"" + unused.suggestion + "\"?";
    }
    reportProblem(Problem{ProblemKind::UnusedMember, unused.line, std::move(message)});
  }
}

}  // namespace zorv
