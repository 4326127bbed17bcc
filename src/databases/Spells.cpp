#include "databases/Spells.hpp"

#include "driver/RunContext.hpp"
#include "json/JReader.hpp"

namespace zorv {

void convertSpells(RunContext& ctx, JReader& spells) {
  (void)ctx;
  (void)spells;
}

}  // namespace zorv
