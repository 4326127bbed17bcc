/*
 * Answers teleporter, stairs and module transfer events by reporting each as an unknown type; the
 * details and the writer stay unused.
 */
#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertTeleporter) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertStairs) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertTransferModule) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
