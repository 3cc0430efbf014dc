/*
 * Creates, resizes, copies and fills pixel buffers, setting the dimensions together with a buffer
 * of width times height pixels, which the row arithmetic relies on.
 */
#include "Bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace gfx {

Bitmap::Bitmap(int width, int height, Pixel fill) {
    SetSize(width, height, fill);
}

Bitmap Bitmap::Clone() const {
    Bitmap copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.pixels_ = pixels_;
    return copy;
}

Bitmap Bitmap::Uninitialized(int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Bitmap: negative size");
    Bitmap b;
    // No fill value is passed, so the allocator leaves the pixels uninitialised.
    b.pixels_.resize(static_cast<std::size_t>(width) * height);
    b.width_ = width;
    b.height_ = height;
    return b;
}

void Bitmap::SetSize(int width, int height, Pixel fill) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("Bitmap: negative size");
    // An unchanged size returns before `fill` is used, so existing pixels stay as they are.
    if (width == width_ && height == height_)
        return;
    std::vector<Pixel, DefaultInitAllocator<Pixel>> resized(
        static_cast<std::size_t>(width) * height, fill);
    const int keepWidth = std::min(width, width_);
    const int keepHeight = std::min(height, height_);
    // Rows are copied singly because a new width moves each row's start in the buffer.
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(Row(y), keepWidth, resized.data() + static_cast<std::size_t>(y) * width);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void Bitmap::Fill(Pixel value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

} // namespace gfx
