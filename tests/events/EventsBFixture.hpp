#pragma once
// Expected text of one converted event, for the tests of the password, quest stage, text
// statement, vault, who pays, who tries, utilities, movement, sounds, special item and
// take-party-items events.
#include <initializer_list>
#include <string>
#include <string_view>

#include "events/EventTestSupport.hpp"

namespace zorv::test::eventsB {

// A level whose only event (id 5) stands on line 2 of the input and its "details" on line 3.
inline std::string oneEvent(std::string_view type, std::string_view details, std::string_view eventKeys = "") {
  return "{\"events\":[\n{\"id\":\"5\",\"type\":\"" + std::string(type) + "\",\"trigger\":\"always\"" +
         std::string(eventKeys) + ",\n\"details\":{" + std::string(details) + "}}\n]}";
}

// The reports of missing "details" keys of oneEvent, in order.
inline std::string missing(std::initializer_list<std::string_view> keys) {
  std::string text;
  for (std::string_view key : keys) text += report("Cannot find data named " + std::string(key), 3);
  return text;
}

// Lines at the given depth, each carrying its own separating comma.
inline std::string lines(int depth, std::initializer_list<std::string_view> items) {
  std::string text;
  const std::string indent(static_cast<size_t>(depth) * 3, ' ');
  for (std::string_view item : items) {
    text += '\n';
    text += indent;
    text += item;
  }
  return text;
}

inline std::string quoted(std::string_view name, std::string_view value) {
  return "\"" + std::string(name) + "\":\"" + std::string(value) + "\"";
}

// A "general" member at depth 5, with its leading comma.
inline std::string generalMember(std::string_view name, std::string_view value) {
  return ",\n               " + quoted(name, value);
}

// The element written for the event of oneEvent (trigger "always", in no cell). generalTail
// follows "control", each of its members starting with ",".
inline std::string element(std::string_view eventType, std::string_view generalTail, std::string_view particular) {
  return "\n         {"
         "\n            \"general\":{\"json Line Number\":\"2\","
         "\n               \"eventType\":\"" + std::string(eventType) + "\","
         "\n               \"eventID\":\"5\","
         "\n               \"xy\":[-1,-1],"
         "\n               \"control\":{"
         "\n                  \"facing\":\"Any/All Side(s)\""
         "\n               }" + std::string(generalTail) +
         "\n            },"
         "\n            \"particular\":{" + std::string(particular) +
         "\n            }"
         "\n         }";
}

// A destination member of "particular", without its separating comma.
inline std::string destination(std::string_view name, bool execute, int entry, int level, int x, int y,
                               std::string_view facing) {
  std::string text = "\"" + std::string(name) + "\":{";
  text += "\n                  \"executeEventAtDestination\":\"" + std::string(execute ? "true" : "false") + "\",";
  if (entry >= 0) text += "\n                  \"entryPoint\":\"" + std::to_string(entry) + "\",";
  text += "\n                  \"level\":\"" + std::to_string(level) + "\",";
  text += "\n                  \"xy\":[" + std::to_string(x) + "," + std::to_string(y) + "],";
  text += "\n                  \"facing\":\"" + std::string(facing) + "\"";
  text += "\n               }";
  return text;
}

// A "picture1" member of "general" holding a small picture, with its leading comma.
inline std::string picture1(std::string_view file) { return "," + smallPicture1(file); }

// The "particular" object of the first element, from its name to its closing brace.
inline std::string particularOf(std::string_view output) {
  const size_t at = output.find("\"particular\":{");
  if (at == std::string_view::npos) return "";
  const size_t end = output.find("\n            }", at);
  return std::string(output.substr(at, end == std::string_view::npos ? end : end + 14 - at));
}

}  // namespace zorv::test::eventsB
