#include "databases/RecordDatabase.hpp"

#include <string>

#include "driver/RunContext.hpp"

namespace zorv {

void writeField(RunContext& ctx, std::string_view key, std::string_view value) {
  OutputFile& f = *ctx.databaseStream;
  f.write(key);
  f.write(" = ");
  f.write(value);
  f.write('\n');
}

void writeIntField(RunContext& ctx, std::string_view key, int32_t value) {
  writeField(ctx, key, std::to_string(value));
}

}  // namespace zorv
