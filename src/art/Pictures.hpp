#pragma once
// Picture references, wall definitions and background sets of the target files.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

class JReader;
class JWriter;
struct RunContext;

using PictureTypeFlags = uint32_t;  // bit i is entry i of PictureTypeNames
inline constexpr PictureTypeFlags SmallPicDibFlag = 1u << 10;

struct PictureRef {
  PictureTypeFlags kinds = 0;
  std::string fileName;
  int32_t timeDelay = 0;
  int32_t numFrame = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t style = 0;
  uint32_t flags = 4;
  uint32_t maxLoops = 1;
  bool allowCentering = true;
  bool useAlpha = false;
  uint16_t alpha = 0;
};

// From the nested source object named by key.
void readPictureRef(JReader& cursor, std::string_view key, PictureRef& pic);
// A picture named by a bare file name is a small picture; an empty name makes none.
inline PictureTypeFlags smallPictureKinds(std::string_view fileName) {
  return fileName.empty() ? 0 : SmallPicDibFlag;
}
PictureRef smallPicture(std::string_view fileName);
// From a single string key holding a picture file name (a small picture).
void readPictureName(JReader& cursor, std::string_view key, PictureRef& pic);
// Many event types name their picture again in "details": a present "picture" replaces the
// file name, and the kinds follow the name again. Does not touch the cursor's `optional`.
void rereadPictureName(JReader& details, PictureRef& pic);
// Writes the object named key, or nothing when the picture has no kind.
void writePictureRef(const RunContext& ctx, JWriter& writer, std::string_view key, const PictureRef& pic);

struct WallDefinition {
  std::string wallFile;
  std::string doorFile;
  std::string overlayFile;
};
void writeWallDefinition(JWriter& writer, const WallDefinition& wall);

struct BackgroundSet {
  std::string backgroundFile;
};
void writeBackgroundSet(JWriter& writer, const BackgroundSet& set);

}  // namespace zorv
