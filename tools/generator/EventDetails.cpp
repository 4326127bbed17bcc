// Writes an event's "details" from its type's row of the event table.
#include <utility>
#include <vector>

#include "Events.hpp"
#include "Words.hpp"

namespace gen {

namespace {

// Turns one row of the flat event table into the members of an event's details. details() looks up
// the row's first field, and fields() walks on from there, handing each index to field(), which
// writes what stands there and returns the index to go on from. Scopes and repeats come back into
// fields() with the repeat's count n, while skip() passes over fields without drawing or writing.
// last_ carries the latest text from textOf() to a later IfLast, so the fields have to be taken in
// table order.
bool startsRow(Op op) { return op == Op::Event || op == Op::Stops || op == Op::Part; }
bool opensScope(Op op) {
  return op == Op::Repeat || op == Op::Object || op == Op::Array || op == Op::Element;
}

// The index of the first field of the row or part of that name; the table's end where none is.
size_t rowStart(std::string_view name) {
  static const std::vector<std::pair<std::string_view, size_t>> starts = [] {
    std::vector<std::pair<std::string_view, size_t>> s;
    const FieldTable t = eventTable();
    for (size_t i = 0; i < t.size; ++i) {
      // Keeps the index after the header, so a lookup lands on the row's first field; if two rows
      // shared a name, the earlier one would win.
      if (startsRow(t.fields[i].op)) s.emplace_back(t.fields[i].name, i + 1);
    }
    return s;
  }();
  for (const auto& [row, at] : starts) {
    if (row == name) return at;
  }
  return eventTable().size;
}

// The name with '#' replaced by the count and "##" by the count in two digits.
std::string memberName(std::string_view pattern, int n) {
  std::string name;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '#') {
      name.push_back(pattern[i]);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '#') {
      // step_##_action becomes step_07_action for 7 and step_12_action for 12; a lone # gets no
      // padding.
      if (n < 10) name.push_back('0');
      ++i;
    }
    name += std::to_string(n);
  }
  return name;
}

bool guarded(const Value& v) { return v.first > 0 || v.chance > 0; }

}  // namespace

void EventWriter::details(std::string_view type) { fields(rowStart(type), 0); }

size_t EventWriter::fields(size_t at, int n) {
  const FieldTable t = eventTable();
  while (at < t.size && t.fields[at].op != Op::End && !startsRow(t.fields[at].op)) at = field(at, n);
  // Steps over an End but stays on a row header, so scope() goes on behind its own End.
  return at < t.size && t.fields[at].op == Op::End ? at + 1 : at;
}

size_t EventWriter::skip(size_t at) const {
  const FieldTable t = eventTable();
  const Op op = t.fields[at].op;
  // Either owns the two fields after it: the inner call passes the first, the outer one the
  // second.
  if (op == Op::Either) return skip(skip(at + 1));
  if (op == Op::IfLast) return skip(at + 1);
  if (!opensScope(op)) return at + 1;
  ++at;
  while (t.fields[at].op != Op::End) at = skip(at);
  return at + 1;
}

size_t EventWriter::field(size_t at, int n) {
  const Field& f = eventTable().fields[at];
  switch (f.op) {
    case Op::Text:
    case Op::Phrase:
    case Op::Number:
    case Op::Flag: member(f, n); break;
    case Op::Repeat: return repeat(f, at);
    case Op::Object:
    case Op::Array:
    case Op::Element: return scope(f, at, n);
    case Op::Either:
      // field() returns the index of the second choice, which is then passed over unwritten; the
      // line below passes over the first instead.
      if (rng_.perMille(f.value.chance)) return skip(field(at + 1, n));
      return field(skip(at + 1), n);
    case Op::IfLast: return last_ == f.name ? field(at + 1, n) : skip(at + 1);
    // The index where the part ended is dropped, since the walk goes on behind the Use field in
    // the calling row.
    case Op::Use: fields(rowStart(f.name), n); break;
    case Op::Words: words(f); break;
    case Op::Destination: destination(*f.value.list); break;
    case Op::ItemList: itemList(f.name); break;
    case Op::MonsterEntry: monsterEntryMembers(); break;
    case Op::Event:
    case Op::Stops:
    case Op::Part:
    case Op::End: break;  // fields() stops before these
  }
  return at + 1;
}

// Every value is drawn before its member is written, as the wild bends come after it.
void EventWriter::member(const Field& f, int n) {
  const std::string name = memberName(f.name, n);
  switch (f.op) {
    case Op::Text: d_.text(name, textOf(f.value, n)); break;
    case Op::Phrase: d_.phrase(name, textOf(f.value, n)); break;
    case Op::Number: d_.number(name, numberOf(f.value), f.bend); break;
    default: d_.flag(name, kept(f.value, n)); break;
  }
}

// A member object or array (which a wild design may leave out), or an array's element.
size_t EventWriter::scope(const Field& f, size_t at, int n) {
  if (f.op != Op::Element && d_.drop()) return skip(at);
  if (f.op == Op::Array) d_.beginArray(d_.key(f.name));
  else if (f.op == Op::Object) d_.beginObject(d_.key(f.name));
  else d_.beginObject({});
  const size_t after = fields(at + 1, n);
  d_.end(f.op == Op::Array ? ']' : '}');
  return after;
}

size_t EventWriter::repeat(const Field& f, size_t at) {
  const Value& v = f.value;
  const int first = f.drawn ? 1 : v.lo;
  const int last = f.drawn ? rng_.range(v.lo, v.hi) : v.hi;
  for (int n = first; n <= last; ++n) {
    // kept() is false for a repeat without guards, so guarded() is asked first. The odds are drawn
    // once per count, for all its fields together.
    if (!guarded(v) || kept(v, n)) fields(at + 1, n);
  }
  return skip(at);
}

void EventWriter::words(const Field& f) {
  if (d_.drop()) return;
  d_.beginArray(d_.key(f.name));
  for (std::string_view word : *f.value.list) {
    if (rng_.perMille(f.value.chance)) {
      // wild() comes first so that a plain design makes no draw for the replacement.
      d_.scalar({}, d_.wild() && rng_.perMille(f.wild) ? f.value.otherwise : word, false);
    }
  }
  d_.end(']');
}

bool EventWriter::kept(const Value& v, int n) {
  if (v.first > 0 && n <= v.first) return true;
  return v.chance > 0 && rng_.perMille(v.chance);
}

std::string EventWriter::textOf(const Value& v, int n) {
  // The blank draw comes first, and a text that goes blank makes no guard draw. A count up to
  // first passes without a draw.
  if ((v.blank > 0 && rng_.perMille(v.blank)) || (guarded(v) && !kept(v, n))) {
    last_ = v.otherwise;
    return last_;
  }
  switch (v.from) {
    case From::Fixed: last_ = v.text; break;
    case From::Sentence: last_ = d_.sentence(); break;
    case From::Pick: last_ = std::string(rng_.pick(*v.list)) + std::string(v.text); break;
    case From::Item: last_ = d_.item(); break;
    case From::Special: last_ = d_.special(); break;
    case From::SpecialThing: last_ = d_.special(false); break;
    case From::SpecialQuest: last_ = "special quest " + std::to_string(rng_.range(1, 44)); break;
    case From::Counted: last_ = numbered(v.text, n); break;
    default: last_ = std::to_string(numberOf(v)); break;
  }
  return last_;
}

int64_t EventWriter::numberOf(const Value& v) {
  switch (v.from) {
    case From::EventRef: return d_.eventRef();
    // A width of 0 would give the range 0 to -1, so column 0 is used instead.
    case From::CellX: return rng_.range(0, width_ > 0 ? width_ - 1 : 0);
    case From::CellY: return rng_.range(0, height_ > 0 ? height_ - 1 : 0);
    case From::ItemId: return rng_.range(1, d_.size().items);
    default: return rng_.range(v.lo, v.hi);
  }
}

}  // namespace gen
