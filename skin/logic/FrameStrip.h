#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

namespace quib {

// A button skin: FrameCount equal frames side by side in one bitmap. The first pair
// (normal, hover) is frames 0 and 1, the second pair frames h and h + 1 with h = count div 2,
// so a 6-frame strip never shows frames 2 and 5.
struct FrameStrip {
    int count = 1;
    int frameWidth = 0;
    int frameHeight = 0;

    static FrameStrip Of(const gfx::Bitmap& strip, int count);

    int NormalFrame(bool toggled) const { return toggled ? count / 2 : 0; }
    int HoverFrame(bool toggled) const { return NormalFrame(toggled) + 1; }
    gfx::Rect FrameRect(int index) const {
        return gfx::Rect::FromSize(index * frameWidth, 0, frameWidth, frameHeight);
    }
    // Frame `index` of `strip` as a bitmap of frame size (parts beyond the strip stay black).
    gfx::Bitmap CopyFrame(const gfx::Bitmap& strip, int index) const;
};

} // namespace quib
