#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertWhoPays) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertWhoTries) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
