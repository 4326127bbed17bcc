#pragma once
// Why a parse, or a cursor's walk, stopped: 0 while it goes on.

namespace zorv {

struct ParseStatus {
  enum Code { Reading = 0, EndOfInput = 1, UnexpectedToken = 2, ColonMissing = 3, LineFeedInString = 4,
              ObjectExpected = 5, ArrayExpected = 6, TooFewElements = 8 };
};

}  // namespace zorv
