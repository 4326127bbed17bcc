#pragma once

namespace zorv {

class JReader;
struct RunContext;

void convertLevels(RunContext& ctx, JReader& global, JReader& levels);

}  // namespace zorv
