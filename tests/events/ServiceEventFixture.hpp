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

// A header's "picture1" member holding a small picture.
inline std::string smallPicture1(std::string_view file) {
  return "\n               \"picture1\":{"
         "\n                  \"picType\":[SmallPicDib],"
         "\n                  \"filename\":\"" + std::string(file) + "\","
         "\n                  \"timeDelay\":\"0\","
         "\n                  \"numFrame\":\"0\","
         "\n                  \"width\":\"0\","
         "\n                  \"height\":\"0\","
         "\n                  \"flags\":\"4\","
         "\n                  \"maxLoops\":\"1\","
         "\n                  \"style\":\"0\","
         "\n                  \"allowCentering\":\"true\","
         "\n                  \"useAlpha\":\"false\","
         "\n                  \"alpha\":\"0\""
         "\n               }";
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

inline size_t occurrences(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace zorv::test::services
