#pragma once
#include <string>

namespace zorv {

class JReader;

// After the conversion: each member of the design that no lookup found, reported at its own
// line, with the name a lookup in the same object missed when it is near enough to be meant.
void reportUnusedMembers(const JReader& reader, const std::string& designPath);

}  // namespace zorv
