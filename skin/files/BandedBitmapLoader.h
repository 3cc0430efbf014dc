#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BmpCodec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quib {

// Bytes of pixel rows the skin's callers read at a time.
inline constexpr std::int64_t kBandBudget = 102400;

// Rows per band: bandBudget (or the stride, if larger) / stride, rounded half to even, then at
// least 2 and at most `height`. `stride` must be positive.
int BandHeight(std::int64_t stride, int height, std::int64_t bandBudget);

struct Band {
    int y0 = 0; // first destination row, counted from the top
    int rows = 0;
    friend bool operator==(const Band&, const Band&) = default;
};

// The bands from the top down; the last one holds what is left. `bandHeight` must be positive.
std::vector<Band> PlanBands(int height, int bandHeight);

// Loads a BMP file into `bitmap` a band of rows at a time (one seek and one read per band),
// so that no second full-size copy of the pixels is held: besides `bitmap`, one band of
// stored rows and one decoded row.
//
// - A missing file throws FileOpenError.
// - A file shorter than its 14-byte file header or its info block throws FileReadError;
//   `bitmap` is unchanged.
// - A file not starting with "BM", with a pixel offset below 15 or not before its end, an RLE
//   file, or an info header the codec cannot draw from (the picture beyond `limits`
//   included) leaves `bitmap` unchanged quietly.
// - Pixel data shorter than the header promises throws FileReadError; `bitmap` then has the
//   picture's size and the bands drawn before the short one.
void LoadBitmapBanded(const std::string& fileName, gfx::Bitmap& bitmap,
                      std::int64_t bandBudget = kBandBudget, const gfx::BmpLimits& limits = {});

} // namespace quib
