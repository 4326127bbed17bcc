#include "art/ArtMap.hpp"

#include "driver/RunContext.hpp"

namespace zorv {

void loadArtMap(RunContext& ctx, std::FILE* file) {
  (void)file;
  ctx.artMap.rows.clear();
}

}  // namespace zorv
