#pragma once

namespace zorv {

class JReader;
struct RunContext;

// Converts the levels side by side on ctx.workerCount threads, leaving exactly the files, texts
// and failures of converting them in turn. False, with nothing done, when that is not worth it
// (one worker or one level) or no thread could be started: the caller converts them in turn.
bool convertLevelsSideBySide(RunContext& ctx, const JReader& levels);

}  // namespace zorv
