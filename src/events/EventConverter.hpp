#pragma once
// What the file of an event type gives the dispatch: its rows, each a source "type" value and the
// converter of that type. A converter constructs its record, reads the header from eventCursor
// and its own keys from detailsCursor, writes "general" and "particular" (unless its type writes
// otherwise) into the open element object, and drops the record.
#include <cstddef>
#include <string_view>

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

using EventConverter = void (*)(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor,
                                JWriter& writer);

struct EventTypeRow {
  std::string_view sourceType;
  EventConverter convert;
};

// The rows of one file, in the order they are compared.
struct EventTypeRows {
  const EventTypeRow* first = nullptr;
  const EventTypeRow* last = nullptr;

  template <size_t N>
  constexpr EventTypeRows(const EventTypeRow (&rows)[N]) : first(rows), last(rows + N) {}
  const EventTypeRow* begin() const { return first; }
  const EventTypeRow* end() const { return last; }
};

// The converter of most types: construct the record, read it, write it.
template <typename Record>
void convertRecord(RunContext& ctx, JReader& eventCursor, JReader& detailsCursor, JWriter& writer) {
  Record record;
  record.read(ctx, eventCursor, detailsCursor);
  record.write(ctx, writer);
}

}  // namespace zorv
