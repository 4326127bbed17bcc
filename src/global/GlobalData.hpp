/*
 * Declares the GlobalData.txt export, needing just forward declarations of its two parameter
 * types.
 */
#pragma once

namespace zorv {

class JReader;
struct RunContext;

void writeGlobalData(RunContext& ctx, JReader& global);

}  // namespace zorv
