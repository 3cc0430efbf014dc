/*
 * Carries the peak and bar values of a spectrum display from frame to frame and moves pixels in
 * and out of its back buffer. UpdateBand advances a band's values, BandAt converts them to rows,
 * and CopyTo puts the buffer on the target. ClearToBackground overwrites the whole buffer, so it
 * has to come before any drawing.
 */
#include "plugins/frame/LevelMeterDial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quib {

namespace {

constexpr int kFirstBandValue = 5;
constexpr int kBlockLength = 2049;

// Strides count pixels, not bytes. The caller clips columns and rows to both pictures.
void CopyPixels(const std::uint32_t* from, int fromStride, std::uint32_t* to, int toStride,
                int columns, int rows) {
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                    from + static_cast<std::ptrdiff_t>(y) * fromStride,
                    static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
}

} // namespace

bool IsUsable(const QuibBitmap* bitmap) {
    return bitmap && bitmap->pixels && bitmap->width > 0 && bitmap->height > 0 &&
           bitmap->stride >= bitmap->width;
}

long long RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    auto result = static_cast<long long>(below);
    // Comparing with != 0 also catches negative odd numbers, whose remainder is -1: -2.5 has floor
    // -3 and goes up to -2, while 2.5 stays at 2.
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

int BandValue(float magnitude, int maxValue) {
    // The product of a float and 500 is exact in double, so truncation sees the true value.
    const double scaled = static_cast<double>(magnitude) * 500.0;
    // NaN would fail the comparison below and reach the cast, which is undefined for it.
    if (std::isnan(scaled))
        return 0;
    // Capping before the cast keeps huge or infinite values out of the int conversion.
    if (scaled >= static_cast<double>(maxValue) + 1.0)
        return maxValue;
    return static_cast<int>(scaled);
}

LevelMeterDial::LevelMeterDial(int width, int height)
    : BackBuffer(width, height) {}

void UseSpectrumSettings(LevelMeterDial& renderer) {
    renderer.PeakColor = gfx::RGB(253, 0, 0);
    renderer.Mode = 1;
}

void LevelMeterDial::ClearToBackground(const QuibBitmap* background) {
    BackBuffer.Fill(gfx::ToPixel(BackColor));
    if (!IsUsable(background) || BackBuffer.Empty())
        return;
    CopyPixels(background->pixels, background->stride, BackBuffer.Row(0), BackBuffer.Width(),
               std::min(background->width, BackBuffer.Width()),
               std::min(background->height, BackBuffer.Height()));
}

void LevelMeterDial::UpdateBand(int i, const TVisData& data) {
    const long long index = kFirstBandValue + static_cast<long long>(i) * Step;
    const float magnitude =
        index >= 0 && index < kBlockLength ? std::fabs(data.values[index]) : 0.0f;
    const int v = BandValue(magnitude, MaxValue);
    // A value at least as high is taken at once, a lower one only starts a fall: with the default
    // steps, 60 followed by 20 gives peak 59 and bar 57.
    Peaks[i] = v < Peaks[i] ? Peaks[i] - PeakFall : v;
    Bars[i] = v < Bars[i] ? Bars[i] - BarFall : v;
    Peaks[i] = std::max(Peaks[i], 0);
    Bars[i] = std::max(Bars[i], 0);
}

BandRows LevelMeterDial::BandAt(int i, int x0, int y0) const {
    const int bottom = BackBuffer.Height() + y0;
    BandRows rows;
    rows.x = (BarWidth + 1) * i + x0;
    // Two units of value make one row: with height 100 and y0 = 0, value 0 lies on row 65 and
    // value 40 on row 45.
    rows.peakY = (bottom - Peaks[i]) / 2 + 15;
    if (rows.peakY < 0)
        rows.peakY = 0;
    rows.barY = (bottom - Bars[i]) / 2 + 15;
    if (rows.barY < 0)
        rows.barY = 5;
    return rows;
}

void LevelMeterDial::CopyTo(QuibBitmap* target) const {
    if (!IsUsable(target) || BackBuffer.Empty())
        return;
    CopyPixels(BackBuffer.Row(0), BackBuffer.Width(), target->pixels, target->stride,
               std::min(target->width, BackBuffer.Width()),
               std::min(target->height, BackBuffer.Height()));
}

} // namespace quib
