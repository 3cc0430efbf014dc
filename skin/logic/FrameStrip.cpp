/*
 * Divides a button strip into equal frames and copies single ones out.
 */
#include "skin/logic/FrameStrip.h"

#include "platform/gfx/Canvas.h"

#include <stdexcept>
#include <string>

namespace quib {

FrameStrip FrameStrip::Of(const gfx::Bitmap& strip, int count) {
    if (count < 1)
        throw std::invalid_argument("button frame count " + std::to_string(count) + " is below 1");
    // Whole division: a strip 100 pixels wide with 6 frames gives frames of 16, and the last 4
    // columns belong to none.
    return {count, strip.Width() / count, strip.Height()};
}

gfx::Bitmap FrameStrip::CopyFrame(const gfx::Bitmap& strip, int index) const {
    gfx::Bitmap frame(frameWidth, frameHeight);
    gfx::Canvas(frame).CopyRect({0, 0, frameWidth, frameHeight}, strip, FrameRect(index));
    return frame;
}

} // namespace quib
