/*
 * Text statement and vault events go to reportUnknownEventType; the details cursor and writer stay
 * unused.
 */
#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertTextStatement) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertVault) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
