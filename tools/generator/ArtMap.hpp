// ZORVArtMap.txt for a generated design.
#pragma once

#include "Sink.hpp"

namespace gen {

// A row for every art name the design uses, so that a valid design maps all its art; wild: the
// damaged rows that a hand-kept art map collects as well.
void writeArtMap(Sink& map, bool wild);

}  // namespace gen
