/*
 * Turns the icon into skin pictures without alpha by keeping or dropping whole pixels against the
 * key colour.
 */
#include "tools/skinart/AppIconPictures.h"

#include "tools/skinart/AppIcon.h"
#include "tools/skinart/Palette.h"

#include <string>

namespace quib::skinart {

namespace {

Bitmap KeyedIcon(int size) {
    const std::vector<std::uint32_t> argb = DrawAppIcon(size);
    Bitmap icon(size, size, palette::kKey);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * size + x];
            // Half coverage counts as opaque: 8 of 16 samples give alpha 128 and stay, 7 give 112
            // and become key.
            if ((p >> 24) >= 0x80)
                icon.Set(x, y, p & 0xFFFFFF);
        }
    return icon;
}

} // namespace

void AddAppIconPictures(std::vector<Picture>& out) {
    for (const int size : kAppIconSizes)
        out.push_back({"AppIcon" + std::to_string(size) + ".bmp", Place::Skin, 1, KeyedIcon(size)});
}

} // namespace quib::skinart
