/*
 * Loads the icon pictures in ascending size order; a failed load still takes its place, so index 2
 * is the 48 pixel picture.
 */
#include "app/AppIcon.h"

#include "skin/files/BitmapFiles.h"

namespace quib {

std::vector<gfx::Bitmap> LoadAppIcon(const std::string& programFolder) {
    std::vector<gfx::Bitmap> pictures;
    for (const int size : {16, 32, 48, 64, 128, 256})
        pictures.push_back(LoadBitmapOrEmpty(programFolder + "Skins/MainSkin/AppIcon" +
                                             std::to_string(size) + ".bmp"));
    return pictures;
}

} // namespace quib
