#include "events/Converters.hpp"

namespace zorv {

ZORV_EVENT_CONVERTER(convertSounds) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertSpecialItems) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

ZORV_EVENT_CONVERTER(convertTakePartyItems) {
  (void)ctx;
  (void)detailsCursor;
  (void)writer;
  reportUnknownEventType(eventCursor);
}

}  // namespace zorv
