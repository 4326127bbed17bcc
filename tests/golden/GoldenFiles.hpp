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

}  // namespace zorv::test
