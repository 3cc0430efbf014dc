#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "plugins/quibvp.h"

#include <array>

namespace quib {

inline constexpr int kBandCount = 129;

// What Render hands to a library's drawing routine. `data` is the renderer's private copy of
// the host's block; x0 and y0 shift the band geometry (the frame always passes 0).
struct DrawArgs {
    QuibBitmap* target = nullptr;
    const TVisData* data = nullptr;
    int x0 = 0;
    int y0 = 0;
    int left = 0;
    int right = 0;
    const QuibBitmap* background = nullptr;
};

// Where band i of a frame is drawn: its column and the rows of its peak mark and bar top.
struct BandRows {
    int x = 0;
    int peakY = 0;
    int barY = 0;
};

// The renderer state every plug-in library builds in Init: the back buffer, the drawing
// settings and the per-band values that carry over from frame to frame.
class LevelMeterDial {
public:
    LevelMeterDial(int width, int height);

    // Clears the back buffer to BackColor and lays the background over it 1 : 1 at (0, 0),
    // clipped to the buffer. A missing or malformed background leaves only BackColor.
    void ClearToBackground(const QuibBitmap* background);
    // Advances Peaks[i] and Bars[i] from the spectrum value of band i.
    void UpdateBand(int i, const TVisData& data);
    BandRows BandAt(int i, int x0, int y0) const;
    // Copies the back buffer onto target at (0, 0), clipped to the target.
    void CopyTo(QuibBitmap* target) const;

    gfx::Bitmap BackBuffer;
    gfx::Color BackColor = gfx::RGB(0, 0, 0);
    int MaxValue = 100;
    gfx::Color BarColor = gfx::RGB(255, 255, 255);
    gfx::Color PeakColor = gfx::RGB(255, 255, 0);
    int Mode = 0;
    int Step = 1;
    bool DrawBackground = true;
    int PeakFall = 1;
    int BarFall = 3;
    int BarWidth = 3;
    bool ShowPeaks = true;
    std::array<int, kBandCount> Peaks{};
    std::array<int, kBandCount> Bars{};
};

// The adjustments Init makes in both spectrum libraries.
void UseSpectrumSettings(LevelMeterDial& renderer);

// A spectrum magnitude as a band value: s x 500 truncated toward zero, at most maxValue.
// NaN counts as silence.
int BandValue(float magnitude, int maxValue);

// Rounds to the nearest integer, halves to even, whatever the floating-point rounding mode.
long long RoundHalfEven(double value);

// A picture a plug-in may read or write: present, with a positive size and a sane stride.
bool IsUsable(const QuibBitmap* bitmap);

} // namespace quib
