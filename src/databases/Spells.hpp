#pragma once

namespace zorv {

class JReader;
struct RunContext;

void convertSpells(RunContext& ctx, JReader& spells);

}  // namespace zorv
