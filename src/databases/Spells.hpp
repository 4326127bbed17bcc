#pragma once

namespace zorv {

class JReader;
struct RunContext;

// Writes "spells.txt", one record per element of the design's "spells" array.
void convertSpells(RunContext& ctx, JReader& spells);

}  // namespace zorv
