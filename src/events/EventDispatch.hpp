#pragma once
// The event loop of a level: each element of its "events" converted by the converter its
// "type" names.
namespace zorv {

class JReader;
class JWriter;
struct RunContext;

// Writes the level file's member "events"; sets ctx.level.nextEventId first.
void convertLevelEvents(RunContext& ctx, JReader& level, JWriter& writer);

}  // namespace zorv
