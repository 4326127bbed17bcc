// The art map loader over arbitrary bytes, then every lookup with the keys it loaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.hpp"
#include "art/ArtMap.hpp"
#include "run/RunContext.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorv::fuzz::quietConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = zorv::fuzz::openBytes(data, size);
  if (!file) return 0;
  static zorv::RunContext ctx;  // one grid for all runs; only the art map changes
  ctx.design.artMapPromptShown = false;
  zorv::loadArtMap(ctx, file);
  std::fclose(file);

  zorv::WallSlotTable walls{};
  zorv::BackdropSlotTable backdrops{};
  walls[0] = backdrops[0] = "none";
  size_t n = 0;
  for (const zorv::ArtMapRow& row : ctx.design.artMap.rows) {
    if (row.empty()) __builtin_trap();  // a row always has its key
    const std::string& key = row[0];
    if (zorv::findArtMapRow(ctx, key) == nullptr) __builtin_trap();
    if (n < walls.size() - 1) walls[1 + n] = key;
    if (n < backdrops.size() - 1) backdrops[1 + n] = key;
    ++n;
    std::string file1 = "unchanged";
    zorv::mapPictureFile(ctx, key, file1);
    (void)zorv::mapWallSlotGraphics(ctx, key);
    (void)zorv::mapBackdropGraphic(ctx, key);
    (void)zorv::wallNumberOf(key, walls);
    (void)zorv::backdropIndexOf(key, backdrops);
    if (n > 64) break;  // lookups scan the rows; enough keys for one input
  }
  std::string missing = "unchanged";
  zorv::mapPictureFile(ctx, "no such picture", missing);
  (void)zorv::mapBackdropGraphic(ctx, "no such backdrop.png");
  (void)zorv::mapWallSlotGraphics(ctx, "no such wall - slot 1");
  return 0;
}
