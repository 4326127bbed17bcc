#pragma once
// The files of a golden case, for the checks the golden runner cannot make: a converter's state
// after the run, a file's dialect, or a table of inputs that would each need a case of its own.
#include <string>
#include <string_view>

#include "TestSupport.hpp"

namespace zorv::test {

// tests/golden/<goldenCase>/<relative>, as bytes: expected files keep their CR LF line ends.
inline std::string goldenFile(std::string_view goldenCase, std::string_view relative) {
  return readFile(std::string(ZORV_GOLDEN_DIR) + "/" + std::string(goldenCase) + "/" + std::string(relative));
}

// The bytes of the first member of `file` named `name` that begins a line (the writer gives each
// member a line of its own, so a member's name is never mistaken for a text that holds it), from
// its name to the end of its value; "" when there is none.
inline std::string memberText(std::string_view file, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\":";
  size_t at = 0;
  for (;; at += key.size()) {
    at = file.find(key, at);
    if (at == std::string_view::npos) return "";
    const size_t before = file.find_last_not_of(' ', at == 0 ? 0 : at - 1);
    if (at == 0 || before == std::string_view::npos || file[before] == '\n') break;
  }
  size_t end = at + key.size();
  int depth = 0;
  bool inText = false;
  for (; end < file.size(); ++end) {
    const char c = file[end];
    if (inText) {
      if (c == '\\') ++end;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (depth == 0 && (c == ',' || c == '\n' || c == '}' || c == ']')) {
      break;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      ++end;
      break;
    }
  }
  return std::string(file.substr(at, end - at));
}

}  // namespace zorv::test
