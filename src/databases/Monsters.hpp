#pragma once
// The monsters database, the design's monster names it leaves behind, and the design system's
// built-in monster names that combat events map onto them.
#include <array>
#include <string>
#include <string_view>

namespace zorv {

class JReader;
struct RunContext;

// The design system's built-in monsters by number; the empty entry ends the table.
extern const std::array<std::string_view, 128> builtInMonsterNames;

// Writes "monsters.txt" and refills ctx.design.monsterNames in design order.
void convertMonsters(RunContext& ctx, JReader& monsters);

// A built-in monster name (exact match) becomes the name of the design's monster with the same
// number, as long as the design has that many monsters; otherwise name is left as it is.
// Returns true when name was replaced.
bool substituteBuiltInMonsterName(const RunContext& ctx, std::string& name);

}  // namespace zorv
