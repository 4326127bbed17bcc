#pragma once

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

// One "Level%03d.txt" per element of the design's "levels" array, in order; side by side on
// ctx.settings.workerCount threads when that is worth it, with the same files and texts either way.
void convertLevels(RunContext& ctx, JReader& global, JReader& levels);
// The body of one level file; the writer stands inside the root object, after the two versions.
void convertLevel(RunContext& ctx, JReader& level, JWriter& writer);

}  // namespace zorv
