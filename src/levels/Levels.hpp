#pragma once

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

// One "Level%03d.txt" per element of the design's "levels" array, in order.
void convertLevels(RunContext& ctx, JReader& global, JReader& levels);
// Levels are converted side by side on this many threads (0: as many as the machine runs at
// once; 1: one after another on the calling thread). The files and texts are the same either way.
void setLevelWorkers(unsigned count);
// The body of one level file; the writer stands inside the root object, after the two versions.
void convertLevel(RunContext& ctx, JReader& level, JWriter& writer);

}  // namespace zorv
