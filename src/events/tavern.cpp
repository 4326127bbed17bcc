/*
 * Both converters pass just the event cursor to reportUnknownEventType and leave the writer
 * untouched.
 */
#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertTavern) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertTavernTales) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
