#include "levels/Levels.hpp"

#include "driver/RunContext.hpp"
#include "json/JReader.hpp"

namespace zorv {

void convertLevels(RunContext& ctx, JReader& global, JReader& levels) {
  (void)ctx;
  (void)global;
  (void)levels;
}

}  // namespace zorv
