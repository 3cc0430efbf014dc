/*
 * Reduces a picture to the runs of pixels that differ from a key colour and answers queries from
 * those runs. Of scans each row once, appending its runs to one shared list and recording where
 * the row ends there. Runs cuts a row out of that list, and both Contains and MaskBits build on
 * it.
 */
#include "platform/gfx/KeyShape.h"

#include <algorithm>

namespace gfx {

namespace {

// Sets bits [x1, x2) of a row whose bytes hold their leftmost pixel in the top bit.
void SetBits(std::uint8_t* row, int x1, int x2) {
    const auto from = [](int x) { return static_cast<std::uint8_t>(0xFF >> (x & 7)); };
    const auto upTo = [](int x) {
        return static_cast<std::uint8_t>(x % 8 ? ~(0xFF >> (x & 7)) : 0xFF);
    };
    // x2 is exclusive, so the last byte is that of x2 - 1, and the run must not be empty. For [3,
    // 10) the first byte gets 0x1F and the second 0xC0.
    const int firstByte = x1 >> 3, lastByte = (x2 - 1) >> 3;
    if (firstByte == lastByte) {
        row[firstByte] |= from(x1) & upTo(x2);
        return;
    }
    row[firstByte] |= from(x1);
    std::fill(row + firstByte + 1, row + lastByte, std::uint8_t{0xFF});
    row[lastByte] |= upTo(x2);
}

} // namespace

KeyShape KeyShape::Of(const Bitmap& picture, Color key) {
    const Pixel keyPixel = ToPixel(key);
    KeyShape shape;
    shape.width_ = picture.Width();
    shape.rowStarts_.reserve(static_cast<std::size_t>(picture.Height()) + 1);
    for (int y = 0; y < picture.Height(); ++y) {
        const Pixel* row = picture.Row(y);
        const int w = picture.Width();
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == keyPixel)
                ++x;
            if (x == w)
                break;
            const int start = x;
            while (x < w && row[x] != keyPixel)
                ++x;
            shape.runs_.push_back({start, x});
        }
        // The list already begins with 0, so this end is also the start of the next row, and a row
        // without runs repeats the previous value.
        shape.rowStarts_.push_back(static_cast<std::uint32_t>(shape.runs_.size()));
    }
    return shape;
}

std::span<const KeyShape::Run> KeyShape::Runs(int y) const {
    if (y < 0 || y >= Height())
        return {};
    return std::span(runs_).subspan(rowStarts_[y], rowStarts_[y + 1] - rowStarts_[y]);
}

bool KeyShape::Contains(int x, int y) const {
    const auto runs = Runs(y);
    // Finds the first run that ends beyond x; runs are sorted and disjoint, so no other run can
    // hold x.
    const auto it =
        std::upper_bound(runs.begin(), runs.end(), x, [](int v, const Run& r) { return v < r.x2; });
    return it != runs.end() && it->x1 <= x;
}

std::int64_t KeyShape::PixelCount() const {
    std::int64_t n = 0;
    for (const Run& r : runs_)
        n += r.x2 - r.x1;
    return n;
}

std::vector<std::uint8_t> KeyShape::MaskBits() const {
    const std::size_t stride = MaskBytesPerRow();
    std::vector<std::uint8_t> bits(stride * Height());
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* row = bits.data() + y * stride;
        for (const Run& r : Runs(y))
            SetBits(row, r.x1, r.x2);
    }
    return bits;
}

} // namespace gfx
