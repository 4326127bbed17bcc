// The Tour event, which the target cannot take: the run ends.
#include "events/EventConverter.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

namespace {

void convertTour(RunContext& /*ctx*/, JReader& /*eventCursor*/, JReader& /*detailsCursor*/, JWriter& /*writer*/) {
  notImplemented(0x551);
}

constexpr EventTypeRow kRows[] = {{"Tour", convertTour}};

}  // namespace

EventTypeRows tourRows() { return kRows; }

}  // namespace zorv
