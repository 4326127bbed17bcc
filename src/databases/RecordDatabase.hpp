#pragma once
// The line-oriented record database format shared by items, spells, monsters and classes.
#include <cstdint>
#include <string_view>

namespace zorv {

struct RunContext;

// "%s = %s\n" to the shared database output stream.
void writeField(RunContext& ctx, std::string_view key, std::string_view value);
void writeIntField(RunContext& ctx, std::string_view key, int32_t value);

class JReader;
void convertClasses(RunContext& ctx, JReader& global);

}  // namespace zorv
