#pragma once
// What the Who Pays and Who Tries events do on success and on failure.
#include <cstdint>
#include <string_view>

#include "json/Phrases.hpp"

namespace zorv {

// Action texts of both checks, success and failure alike, and the row of SuccessActionNames each
// gives; any other text is "No Action".
inline constexpr PhraseTable<int32_t, 3> ActionPhrases = {{
    {"teleport", 2},
    {"no action", 0},
    {"chain event", 1},
}};

inline int32_t actionFromText(std::string_view text) { return phraseValue(ActionPhrases, text, 0); }

inline constexpr int32_t TeleportAction = 2;

}  // namespace zorv
