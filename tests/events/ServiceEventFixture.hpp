#pragma once
// Fixtures shared by the tests of the town services and the small town.
#include <string>
#include <string_view>

#include "events/EventTestSupport.hpp"

namespace zorv::test::services {

// A level whose only event stands on line 2 of the input and its "details" on line 3.
inline std::string oneEventLevel(std::string_view type, std::string_view details,
                                 std::string_view eventKeys = "") {
  return "{\"events\":[\n{\"id\":\"5\",\"type\":\"" + std::string(type) + "\",\"trigger\":\"always\"" +
         std::string(eventKeys) + ",\n\"details\":{" + std::string(details) + "}}\n]}";
}

inline std::string missing(std::string_view key, int line) {
  return report("Cannot find data named " + std::string(key), line);
}

// The "control" of a header whose trigger is "always".
inline const std::string kAnySideControl =
    "\n               \"control\":{"
    "\n                  \"facing\":\"Any/All Side(s)\""
    "\n               }";

}  // namespace zorv::test::services
