#pragma once
// What the stages of one parse share: the tree being built, the line counter with its progress
// lines, the status and the fatal syntax errors. A parse makes one; the reader keeps the line
// counter and the status afterwards.
#include <cstdint>
#include <string_view>

#include "json/JNode.hpp"
#include "json/ParseOptions.hpp"

namespace zorv {

class FaultAhead;
class InputFile;

// The tokens, numbered as the lexers number theirs; TNone: no token (the status says why).
enum Token : uint8_t { TValue = 0, TColon, TOpenBrace, TCloseBrace, TOpenBracket, TCloseBracket, TComma, TNone };

struct ParseState {
  explicit ParseState(JDocument& d) : doc(d) {}

  JDocument& doc;
  InputFile* file = nullptr;  // a regular input file, checked for changes before a fatal error
  int32_t line = 1;
  uint32_t linesUntil = 1000;  // from this count on, counting lines takes the slow way
  int status = 0;
  int32_t errorLine = 0;
  const char* errorText = nullptr;
  // Told of the root's members and of the elements of the first root member named watchedList.
  ParseWatcher* watcher = nullptr;
  std::string_view watchedList;
  bool listWatched = false;  // that member was met
  FaultAhead* faultAhead = nullptr;  // told how far the parse got

  void setStatus(int s) {
    status = s;
    errorLine = line;
  }
  // Adds n to the line counter, printing a progress line at every thousandth line. Past 2^31
  // lines the counter stays put.
  void countLines(unsigned n) {
    if (static_cast<uint32_t>(line) + n < linesUntil) {
      line += static_cast<int32_t>(n);
    } else {
      countLinesSlowly(n);
    }
  }
  void countLinesSlowly(unsigned n);

  // The id of a member name that follows the member named previous. Sibling names repeat in
  // the same order from object to object: the name that followed it last time is tried before
  // hashing.
  uint32_t memberName(uint32_t previous, std::string_view name);

  // The report on the console, then the run's abort.
  [[noreturn]] void syntaxFatal(int newStatus, const char* text);
  [[noreturn]] void inputChanged();
};

}  // namespace zorv
