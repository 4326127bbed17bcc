#include "report/LevelScan.hpp"

#include <algorithm>
#include <cstring>

namespace zorv {

namespace {

// A cursor over a file the converter wrote: keys are found by their exact text, which no
// string's content can forge (a quote inside a string is always escaped), so the scan jumps
// from key to key instead of reading every token.
class KeyScan {
 public:
  explicit KeyScan(std::string_view text) : text_(text), limit_(text.size()) {}

  // Past the next needle before the limit; false (and staying) when there is none.
  bool seek(std::string_view needle) {
    const size_t at = find(needle);
    if (at == std::string_view::npos) return false;
    at_ = at + needle.size();
    return true;
  }
  // Where the next needle begins, or npos.
  size_t find(std::string_view needle) const {
    if (at_ >= limit_ || needle.size() > limit_ - at_) return std::string_view::npos;
#ifdef __GLIBC__
    // Several times faster than a search for the first character, which is mostly a quote.
    const void* hit = memmem(text_.data() + at_, limit_ - at_, needle.data(), needle.size());
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_.data()) : std::string_view::npos;
#else
    const size_t hit = text_.substr(0, limit_).find(needle, at_);
    return hit;
#endif
  }
  // True, past it, when the text at the cursor (after blanks) begins with prefix.
  template <size_t N>
  bool next(const char (&prefix)[N]) {
    size_t at = at_;
    while (at < limit_ && (text_[at] == ' ' || text_[at] == '\n' || text_[at] == '\r' || text_[at] == '\t')) ++at;
    // A constant length: the comparison is a few loads, which the cells' scan makes millions of.
    if (limit_ - std::min(at, limit_) < N - 1 || std::memcmp(text_.data() + at, prefix, N - 1) != 0) return false;
    at_ = at + N - 1;
    return true;
  }
  int32_t integer() {
    bool negative = false;
    if (at_ < limit_ && text_[at_] == '-') {
      negative = true;
      ++at_;
    }
    int64_t value = 0;
    while (at_ < limit_ && text_[at_] >= '0' && text_[at_] <= '9') {
      if (value < (int64_t{1} << 40)) value = value * 10 + (text_[at_] - '0');
      ++at_;
    }
    value = std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
  }
  // The rest of a string whose opening quote is behind the cursor, as it stands when it holds no
  // escape (most do); past its quote. With an escape, unescaped into the room given.
  std::string_view quotedView(std::string& room) {
    const size_t start = at_;
    size_t end = start;
    while (end < limit_ && text_[end] != '"' && text_[end] != '\\') ++end;
    if (end < limit_ && text_[end] == '"') {
      at_ = end + 1;
      return text_.substr(start, end - start);
    }
    room = quoted();
    return room;
  }
  // Past the next line feed.
  void nextLine() {
    const void* lf = std::memchr(text_.data() + at_, '\n', limit_ - std::min(at_, limit_));
    at_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text_.data()) + 1 : limit_;
  }
  // The rest of a string whose opening quote is behind the cursor, unescaped; past its quote.
  std::string quoted() {
    std::string value;
    while (at_ < limit_) {
      const char c = text_[at_++];
      if (c == '"') break;
      if (c == '\\' && at_ < limit_) {
        value += text_[at_++];
      } else {
        value += c;
      }
    }
    return value;
  }
  int32_t intAfter(std::string_view key) { return seek(key) ? integer() : 0; }
  // "xy":[x,y] after the cursor.
  bool pair(int32_t& x, int32_t& y) {
    if (!seek("\"xy\":[")) return false;
    x = integer();
    next(",");
    y = integer();
    return true;
  }

  size_t at() const { return at_; }
  void setLimit(size_t limit) { limit_ = std::min(limit, text_.size()); }
  void clearLimit() { limit_ = text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t limit_;
};

int32_t rowOf(std::vector<std::string>& table, std::string_view text) {
  // Few distinct texts per level (the blockage table, the backdrop slots): a walk is enough.
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == text) return static_cast<int32_t>(i);
  }
  table.emplace_back(text);
  return static_cast<int32_t>(table.size() - 1);
}

void scanCells(KeyScan& s, ScannedLevel& level) {
  if (!s.seek("\"map_grid\":[")) return;
  static constexpr char kSides[4][14] = {"\"N\":{\"wall\":\"", "\"E\":{\"wall\":\"", "\"S\":{\"wall\":\"",
                                         "\"W\":{\"wall\":\""};
  // The writer's layout, key after key: each cell's start, its zone line and each side on a
  // line of its own.
  std::string room;
  level.cells.reserve(static_cast<size_t>(std::clamp(level.width, 0, 1000)) * static_cast<size_t>(std::clamp(level.height, 0, 1000)));
  for (;;) {
    s.next(",");
    if (!s.next("{\"comment ZORV json line number = \":\"")) break;
    ScannedCell cell;
    cell.line = s.integer();
    if (!s.next("\",\"xy\":[")) break;
    cell.x = s.integer();
    s.next(",");
    cell.y = s.integer();
    s.next("]");
    if (s.next(",\"backdrop\":\"")) cell.backdrop = rowOf(level.backdropTexts, s.quotedView(room));
    s.next(",");
    if (!s.next("\"zone\":\"")) break;
    cell.zone = s.integer();
    s.nextLine();
    for (int side = 0; side < 4; ++side) {
      if (!s.next(kSides[side])) return;
      cell.sides[side].wall = s.integer();
      if (!s.next("\",\"block\":\"")) return;
      cell.sides[side].block = rowOf(level.blocks, s.quotedView(room));
      if (!s.next(",\"background\":\"")) return;
      s.quotedView(room);
      s.next("}");
      s.next(",");
    }
    s.next("}");
    level.cells.push_back(cell);
  }
}

void scanZones(KeyScan& s, ScannedLevel& level) {
  if (!s.seek("\"zones\":[")) return;
  const size_t end = s.find("\"specialKeys\":[");
  if (end == std::string_view::npos) return;
  s.setLimit(end);
  while (s.seek("\"id\":\"")) {
    const int32_t id = s.integer();
    if (!s.seek("\"zoneName\":\"")) break;
    level.zones.emplace_back(id, s.quoted());
  }
  s.clearLimit();
}

void scanEvents(KeyScan& s, ScannedLevel& level) {
  if (!s.seek("\"events\":[")) return;
  const size_t end = s.find("\"avArt\":\"");
  s.setLimit(end == std::string_view::npos ? SIZE_MAX : end);
  while (s.seek("\"general\":{\"json Line Number\":\"")) {
    ScannedEvent event;
    event.line = s.integer();
    if (s.seek("\"eventType\":\"")) event.type = s.quoted();
    event.id = s.intAfter("\"eventID\":\"");
    s.pair(event.x, event.y);
    if (s.seek("\"control\":{")) {
      KeyScan inner = s;
      const size_t close = s.find("}");
      if (close != std::string_view::npos) inner.setLimit(close);
      event.trigger = inner.seek("\"eventTrigger\":\"") ? inner.quoted() : "Always";
    }
    level.events.push_back(std::move(event));
  }
  s.clearLimit();
}

void scanSlots(KeyScan& s, ScannedLevel& level) {
  if (s.seek("\"walls\":[")) {
    const size_t end = s.find("\"backgroundSets\":[");
    s.setLimit(end == std::string_view::npos ? SIZE_MAX : end);
    while (s.seek("\"wallFile\":\"")) {
      ScannedWall wall;
      wall.wallFile = s.quoted();
      if (s.seek("\"doorFile\":\"")) wall.doorFile = s.quoted();
      if (s.seek("\"overlayFile\":\"")) wall.overlayFile = s.quoted();
      level.walls.push_back(std::move(wall));
    }
    s.clearLimit();
  }
  if (s.seek("\"backgroundSets\":[")) {
    while (s.seek("\"backgroundFile\":\"")) level.backgrounds.push_back(s.quoted());
  }
}

}  // namespace

ScannedLevel scanLevelFile(std::string_view text) {
  ScannedLevel level;
  KeyScan s(text);
  if (!s.seek("\"comment ZORV json line number = \":\"")) return level;
  level.line = s.integer();
  if (!s.seek("\"level\":\"")) return level;
  level.id = s.integer();
  if (!s.seek("\"levelInfo\":{")) return level;
  level.width = s.intAfter("\"width\":\"");
  level.height = s.intAfter("\"height\":\"");
  level.overland = s.intAfter("\"overland\":\"");
  if (s.seek("\"name\":\"")) level.name = s.quoted();
  level.read = true;
  if (s.seek("\"entryPoints\":[")) {
    for (;;) {
      s.next(",");
      if (!s.next("{\"index\":\"")) break;
      ScannedEntry entry;
      entry.index = s.integer();
      if (s.seek("\"facing\":\"")) entry.facing = s.quoted();
      s.pair(entry.x, entry.y);
      s.seek("}");
      level.entries.push_back(std::move(entry));
    }
  }
  scanCells(s, level);
  scanZones(s, level);
  scanEvents(s, level);
  scanSlots(s, level);
  return level;
}

ScannedStart scanGlobalFile(std::string_view text) {
  ScannedStart start;
  KeyScan s(text);
  if (!s.seek("\"startLevel\":\"")) return start;
  start.level = s.integer();
  if (s.seek("\"startXY\":[")) {
    start.x = s.integer();
    s.next(",");
    start.y = s.integer();
  }
  start.facing = s.intAfter("\"startFacing\":\"");
  start.read = true;
  return start;
}

}  // namespace zorv
