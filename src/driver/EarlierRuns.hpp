#pragma once
// What earlier runs left in the output folder.
#include "run/RunContext.hpp"

namespace zorv {

class JReader;

// Removes the temporary files of outputs that a stopped run left ("<output>.<number>.part") and
// names each on standard error.
void removeTemporariesOfEarlierRuns(const RunContext& ctx);
// Names on standard error each level file of the folder that this design does not write; returns
// how many level files the design writes.
int noteFilesOfEarlierRuns(const RunContext& ctx, const JReader& root);

}  // namespace zorv
