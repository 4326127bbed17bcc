/*
 * Hands a small town event to reportUnknownEventType and writes no output.
 */
#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertSmallTown) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
