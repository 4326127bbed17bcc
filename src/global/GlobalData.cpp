#include "global/GlobalData.hpp"

#include "driver/RunContext.hpp"
#include "json/JReader.hpp"

namespace zorv {

void writeGlobalData(RunContext& ctx, JReader& global) {
  (void)ctx;
  (void)global;
}

}  // namespace zorv
