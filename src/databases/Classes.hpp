#pragma once
// The classes database: the six built-in classes with the design's starting equipment.
namespace zorv {

class JReader;
struct RunContext;

// Writes "Classes.txt"; global is a cursor in the root's "global" object.
void convertClasses(RunContext& ctx, JReader& global);

}  // namespace zorv
