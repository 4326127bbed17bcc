#include "json/ParseState.hpp"

#include <algorithm>

#include "json/InputFile.hpp"
#include "json/TextScans.hpp"
#include "platform/Console.hpp"
#include "platform/Diagnostics.hpp"
#include "platform/Fatal.hpp"

namespace zorv {

// At a thousandth line or near the end of the counter: a line at a time.
void ParseState::countLinesSlowly(unsigned n) {
  for (; n && line != INT32_MAX; --n) {
    ++line;
    if (line % 1000 == 0) consolePrintf("%d lines\n", line);
  }
  linesUntil = static_cast<uint32_t>(std::min<int64_t>((int64_t{line} / 1000 + 1) * 1000, INT32_MAX));
}

uint32_t ParseState::memberName(uint32_t previous, std::string_view name) {
  uint32_t id = doc.successor(previous);
  if (id == 0 || !textscan::sameText(doc.names.text(id), name)) {
    id = doc.internName(name);
    doc.setSuccessor(previous, id);
  }
  return id;
}

void ParseState::inputChanged() { fatalError("Input file changed while it was read"); }

void ParseState::syntaxFatal(int newStatus, const char* text) {
  // Bytes of another version of the file may make no sense with those read before.
  if (file && file->changed()) inputChanged();
  setStatus(newStatus);
  errorText = text;
  reportProblem(Problem{ProblemKind::Fatal, line, text});
  consolePrintf("%s\n   Error occurred at line number %d\n\n", text, line);
  throw ConversionAbort{};
}

}  // namespace zorv
