/*
 * Streams indented JSON, with a stack of counts, one for each open scope, as its only layout
 * state. Values and openings go through start, which places the comma, line break and name. Every
 * begin call needs a matching end.
 */
#include "Emitter.hpp"

namespace gen {

void Emitter::beginObject(std::string_view name) {
  start(name);
  sink_.put('{');
  counts_.push_back(0);
}

void Emitter::beginArray(std::string_view name) {
  start(name);
  sink_.put('[');
  counts_.push_back(0);
}

void Emitter::end(char closer, bool trailingComma) {
  int n = counts_.back();
  // Popped before newline() so that the closer lines up with the line that opened the scope.
  counts_.pop_back();
  // An empty scope stays on one line, as {} or [].
  if (n > 0) {
    if (trailingComma) sink_.put(',');
    newline();
  }
  sink_.put(closer);
  if (counts_.empty()) sink_.put('\n');
}

void Emitter::quoted(std::string_view name, std::string_view text) {
  start(name);
  sink_.put('"');
  escape(text);
  sink_.put('"');
}

void Emitter::bare(std::string_view name, std::string_view word) {
  start(name);
  sink_.write(word);
}

void Emitter::start(std::string_view name) {
  if (!counts_.empty()) {
    // The count is tested before it goes up, so the first member gets no comma.
    if (counts_.back()++ > 0) sink_.put(',');
    newline();
  }
  if (!name.empty()) {
    sink_.put('"');
    escape(name);
    sink_.write("\": ");
  }
}

void Emitter::newline() {
  sink_.put('\n');
  for (size_t i = 0; i < counts_.size(); ++i) sink_.write(indent_);
}

// The reader takes the character after a backslash as it is.
void Emitter::escape(std::string_view text) {
  for (char c : text) {
    if (c == '"' || c == '\\') sink_.put('\\');
    sink_.put(c);
  }
}

}  // namespace gen
