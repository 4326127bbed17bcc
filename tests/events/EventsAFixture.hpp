#pragma once
// Expected text of one converted event, for the tests of the encounter, party, NPC, chain and
// question events.
#include <initializer_list>
#include <string>
#include <string_view>

#include "events/ServiceEventFixture.hpp"

namespace zorv::test::eventsA {

using services::kAnySideControl;
using services::missing;
using services::oneEventLevel;

// Members at the given depth, one a line, as the writer separates them.
inline std::string members(std::initializer_list<std::string_view> items, int depth = 5) {
  std::string text;
  const std::string indent(static_cast<size_t>(depth) * 3, ' ');
  bool first = true;
  for (std::string_view item : items) {
    if (!first) text += ',';
    first = false;
    text += '\n';
    text += indent;
    text += item;
  }
  return text;
}

// The element written for the event of oneEventLevel (id 5 on line 2, trigger "always", in no
// cell). generalTail follows "control", each of its members starting with ",".
inline std::string element(std::string_view eventType, std::string_view generalTail, std::string_view particular) {
  std::string text =
      "\n         {"
      "\n            \"general\":{\"json Line Number\":\"2\","
      "\n               \"eventType\":\"" + std::string(eventType) + "\","
      "\n               \"eventID\":\"5\","
      "\n               \"xy\":[-1,-1]," + kAnySideControl + std::string(generalTail) +
      "\n            },"
      "\n            \"particular\":{" + std::string(particular);
  text += particular.empty() ? "}" : "\n            }";
  text += "\n         }";
  return text;
}

// The element's "particular" object as written, or "" when there is none.
inline std::string particularOf(std::string_view output) {
  size_t at = output.find("\n            \"particular\":{");
  if (at == std::string_view::npos) return "";
  size_t end = output.find("\n         }", at);
  return std::string(output.substr(at, end - at));
}

inline std::string textMember(std::string_view name, std::string_view value) {
  return ",\n               \"" + std::string(name) + "\":\"" + std::string(value) + "\"";
}

}  // namespace zorv::test::eventsA
