#pragma once
// The art map table ("ZORVArtMap.txt") and every lookup over it. No lookup stops the run: a name
// that cannot be mapped prints one console line and a fallback is used.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "run/DesignTables.hpp"

namespace zorv {

class JReader;
struct RunContext;

using WallSlotTable = std::array<std::string, 16>;
using BackdropSlotTable = std::array<std::string, 5>;

struct WallSlotGraphics {
  std::string wallFile;
  std::string doorFile;
  std::string overlayFile;
};

void loadArtMap(RunContext& ctx, std::FILE* file);
const ArtMapRow* findArtMapRow(const RunContext& ctx, std::string_view key);
WallSlotTable buildWallSlotTable(JReader& artSlots);
BackdropSlotTable buildBackdropSlotTable(JReader& artSlots, int32_t isOverland, int32_t levelId);
std::string defaultBackdropArtSet(int32_t isOverland, int32_t levelId);
int32_t wallNumberOf(std::string_view name, const WallSlotTable& slots);
// wallNumberOf for the many cell sides of a level: the slots by their length and last character,
// which tell most of them apart, so that one compare mostly decides.
class WallSlotIndex {
 public:
  explicit WallSlotIndex(const WallSlotTable& slots);
  int32_t numberOf(std::string_view name) const;

 private:
  static size_t bucket(std::string_view name) {
    return (name.size() * 7 + (name.empty() ? 0u : static_cast<unsigned char>(name.back()))) & 63;
  }
  const WallSlotTable& slots_;
  uint16_t buckets_[64] = {};  // per bucket, a bit for each slot in it
};
int32_t backdropIndexOf(std::string_view name, const BackdropSlotTable& slots);
WallSlotGraphics mapWallSlotGraphics(const RunContext& ctx, std::string_view slotName);
std::string mapBackdropGraphic(const RunContext& ctx, std::string_view name);
// Replaces file by the mapped target file when the art map has one.
void mapPictureFile(const RunContext& ctx, std::string_view pictureName, std::string& file);

}  // namespace zorv
