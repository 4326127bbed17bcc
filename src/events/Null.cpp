// The Null event, which the target cannot take: its header is read, then the run ends.
#include "events/EventConverter.hpp"
#include "events/EventRecord.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {

void convertNull(RunContext& ctx, JReader& eventCursor, JReader& /*detailsCursor*/, JWriter& /*writer*/) {
  EventRecord record;
  record.readHeader(ctx, eventCursor, NoEvent);
  notImplemented(0xCD941);
}

constexpr EventTypeRow kRows[] = {{"Null", convertNull}};

}  // namespace

EventTypeRows nullRows() { return kRows; }

}  // namespace zorv
