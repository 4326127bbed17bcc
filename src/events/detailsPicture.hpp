#pragma once
// Many event types name their picture again in "details"; that name replaces the header's.
#include "art/Pictures.hpp"
#include "json/JReader.hpp"

namespace zorv {

// A present "picture" replaces the file name; the kinds then follow the name as for a small
// picture, so an empty name removes the picture. Does not touch the cursor's `optional`.
inline void rereadPictureName(JReader& details, PictureRef& picture) {
  details.readString("picture", picture.fileName);
  picture.kinds = picture.fileName.empty() ? 0 : SmallPicDibFlag;
}

}  // namespace zorv
