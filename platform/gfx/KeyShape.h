#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

// The pixels of a picture that do not have its key colour, as runs [x1, x2) per row: the form
// a window mask is built from.
class KeyShape {
public:
    struct Run {
        int x1 = 0;
        int x2 = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };

    KeyShape() = default;
    // One pass over `picture`; `key` is a 0x00BBGGRR colour value.
    static KeyShape Of(const Bitmap& picture, Color key);

    int Width() const { return width_; }
    int Height() const { return static_cast<int>(rowStarts_.size()) - 1; }
    // The runs of row y, left to right, neither empty nor touching.
    std::span<const Run> Runs(int y) const;
    std::span<const Run> AllRuns() const { return runs_; }
    bool Contains(int x, int y) const;
    std::int64_t PixelCount() const;

    // One bit per pixel, rows top first, each row (Width() + 7) / 8 bytes, the most significant
    // bit of a byte its leftmost pixel; 1 = part of the shape.
    std::vector<std::uint8_t> MaskBits() const;
    int MaskBytesPerRow() const { return (width_ + 7) / 8; }

private:
    int width_ = 0;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStarts_{0}; // runs of row y: [rowStarts_[y], rowStarts_[y + 1])
};

} // namespace gfx
