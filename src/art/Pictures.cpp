/*
 * Picture references are read from the design's JSON into PictureRef values and written through a
 * JWriter, along with wall and background records. The readers settle the kinds together with the
 * file name, and writePictureRef later uses the kinds to decide whether the picture is written at
 * all. File names stay as the design gave them until then, because only that write step consults
 * the art map.
 */
#include "art/Pictures.hpp"

#include "art/ArtMap.hpp"
#include "json/EnumTables.hpp"
#include "json/JReader.hpp"
#include "json/JWriter.hpp"
#include "run/RunContext.hpp"

namespace zorv {

void readPictureRef(JReader& cursor, std::string_view key, PictureRef& pic) {
  // Without the object, pic keeps what it held, and leave() is skipped because nothing was
  // entered.
  if (!cursor.enterObject(key)) return;
  cursor.readFlagList("picType", pic.kinds, PictureTypeNames);
  cursor.readString("filename", pic.fileName);
  cursor.readInt("timeDelay", pic.timeDelay);
  cursor.readInt("numFrame", pic.numFrame);
  cursor.readInt("width", pic.width);
  cursor.readInt("height", pic.height);
  cursor.readInt("flags", pic.flags);
  cursor.readInt("maxLoops", pic.maxLoops);
  cursor.readInt("style", pic.style);
  // Absent means false here, although a fresh picture allows centering.
  int32_t allowCentering = 0;
  cursor.loadBoolInt("allowCentering", allowCentering);
  pic.allowCentering = allowCentering != 0;
  int32_t useAlpha = 0;
  cursor.loadBoolInt("useAlpha", useAlpha);
  pic.useAlpha = useAlpha != 0;
  cursor.readShort("alpha", pic.alpha);
  cursor.leave();
}

PictureRef smallPicture(std::string_view fileName) {
  PictureRef pic;
  pic.fileName = std::string(fileName);
  pic.kinds = smallPictureKinds(fileName);
  return pic;
}

void readPictureName(JReader& cursor, std::string_view key, PictureRef& pic) {
  cursor.optional = true;
  // The result replaces any earlier name, so an empty one also clears the kinds and
  // writePictureRef then writes nothing.
  pic.fileName = cursor.getString(key);
  pic.kinds = smallPictureKinds(pic.fileName);
}

void rereadPictureName(JReader& details, PictureRef& pic) {
  details.readString("picture", pic.fileName);
  // This runs even when the key is absent, so a named picture that got other kinds from
  // readPictureRef ends up with SmallPicDibFlag alone.
  pic.kinds = smallPictureKinds(pic.fileName);
}

void writePictureRef(const RunContext& ctx, JWriter& writer, std::string_view key, const PictureRef& pic) {
  if (pic.kinds == 0) return;
  writer.beginObject(key);
  writer.writeFlagList("picType", pic.kinds, PictureTypeNames);
  // "none" is the design's word for no file; the kinds are already out, so only the name goes.
  std::string fileName;
  if (pic.fileName != "none") {
    // The name is copied first because mapPictureFile leaves its argument alone when it finds no
    // target: a row "Wizard" "pic_wizard.png" yields pic_wizard.png, while a row holding just
    // "Bartender" reports a problem and Bartender itself is written.
    fileName = pic.fileName;
    mapPictureFile(ctx, pic.fileName, fileName);
  }
  writer.writeString("filename", fileName);
  writer.writeInt("timeDelay", pic.timeDelay);
  writer.writeInt("numFrame", pic.numFrame);
  writer.writeInt("width", pic.width);
  writer.writeInt("height", pic.height);
  writer.writeUnsigned("flags", pic.flags);
  writer.writeUnsigned("maxLoops", pic.maxLoops);
  writer.writeInt("style", pic.style);
  writer.writeBool("allowCentering", pic.allowCentering);
  writer.writeBool("useAlpha", pic.useAlpha);
  writer.writeWord("alpha", pic.alpha);
  writer.endObject();
}

// The three file names come from wall and the other members are constants, so wall records differ
// in nothing else.
void writeWallDefinition(JWriter& writer, const WallDefinition& wall) {
  writer.openObject();
  writer.writeString("wallFile", wall.wallFile);
  writer.writeString("wallFileName", "");
  writer.writeString("doorFile", wall.doorFile);
  writer.writeString("overlayFile", wall.overlayFile);
  writer.writeString("soundFile", "");
  writer.writeString("avArtFile", "");
  writer.writeBool("used", true);
  writer.writeBool("doorFirst", false);
  writer.writeBool("drawAV", true);
  writer.writeString("unlockSpellID", "");
  writer.writeInt("blendOverlay", 0);
  writer.writeInt("blendAmount", 0);
  writer.endObject();
}

// Here backgroundFile alone varies, and used is false where a wall definition has true.
void writeBackgroundSet(JWriter& writer, const BackgroundSet& set) {
  writer.openObject();
  writer.writeString("backgroundFile", set.backgroundFile);
  writer.writeString("backgroundFileAlt", "");
  writer.writeString("soundFile", "");
  writer.writeBool("suppressStepSound", false);
  writer.writeBool("used", false);
  writer.writeInt("startTime", 0);
  writer.writeInt("endTime", 0);
  writer.writeBool("useAltBackground", false);
  writer.writeBool("useAlphaBlend", false);
  writer.writeInt("alphaBlendPercent", 0);
  writer.writeBool("useTransparency", false);
  writer.endObject();
}

}  // namespace zorv
