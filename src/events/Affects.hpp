#pragma once
// Whom an event affects, shared by the Gain Experience and Damage events.
#include <cstdint>

#include "json/Phrases.hpp"

namespace zorv {

// Whom an event affects: source phrases and the row of AffectsNames each gives.
inline constexpr PhraseTable<int32_t, 4> AffectsPhrases = {{
    {"entire party", 1},
    {"active party member", 2},
    {"random party member", 3},
    {"percent chance per party member", 4},
}};

}  // namespace zorv
