// The exporter's JSON layout: each member or element on its own line, indented by depth with the
// indentation given (three spaces, a tab or nothing), LF line ends. It streams into a Sink and
// holds only a count per open scope.
#pragma once

#include <string_view>
#include <vector>

#include "Sink.hpp"

namespace gen {

class Emitter {
 public:
  Emitter(Sink& sink, std::string_view indent) : sink_(sink), indent_(indent) {}
  // An empty name starts an array element (or the outermost value).
  void beginObject(std::string_view name);
  void beginArray(std::string_view name);
  // Closes the innermost scope with closer ('}' or ']'); a trailing comma only when it holds
  // something.
  void end(char closer, bool trailingComma);
  void quoted(std::string_view name, std::string_view text);
  void bare(std::string_view name, std::string_view word);

 private:
  void start(std::string_view name);
  void newline();
  void escape(std::string_view text);

  Sink& sink_;
  std::string_view indent_;
  std::vector<int> counts_;
};

}  // namespace gen
