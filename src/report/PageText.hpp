#pragma once
// Design text on the page: only ever inside the page's JSON data, as JSON strings that hold no
// '<', '>' or '&' (so no "</script>" or comment can end the data early), no control character,
// no line or paragraph separator, and only valid UTF-8 (a stray byte becomes U+FFFD). The page's
// script shows them as text, never as markup.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// The text as a JSON string, cut to at most maxBytes of its own bytes (at a character's start)
// with "…" after a cut.
void appendJsonString(std::string& out, std::string_view text, size_t maxBytes);

// A design line without its indentation and line end.
std::string_view trimmedLine(std::string_view line);

}  // namespace zorv
