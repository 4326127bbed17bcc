#include "databases/Monsters.hpp"

#include "driver/RunContext.hpp"
#include "json/JReader.hpp"

namespace zorv {

void convertMonsters(RunContext& ctx, JReader& monsters) {
  (void)ctx;
  (void)monsters;
}

}  // namespace zorv
