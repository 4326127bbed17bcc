/*
 * Answers the two combat types and the monster type by reporting the event as an unknown type; the
 * details and the writer stay unused.
 */
#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertCombat) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertPickOneCombat) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertMonster) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
