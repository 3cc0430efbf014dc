// The drawing routines on their own, for the settings the libraries never change through the
// record: Mode, DrawBackground, Step, and widths other than the host's 107.
#include "plugins/frame/LevelMeterDial.h"
#include "plugins/levelmeter/LevelMeterDraw.h"
#include "plugins/oscspectrum/OscSpectrumDraw.h"
#include "plugins/spectrum/SpectrumDraw.h"

#include "tests/plugins/PluginFixture.h"

#include <cmath>
#include <limits>

using namespace quib;
using quibtest::Picture;

namespace {

// The result points at the picture's view, the block and the background, so all three must outlive
// the draw call that uses it. An omitted left level is 0; 32768 is full scale.
DrawArgs Args(Picture& target, const TVisData& data, const QuibBitmap* background = nullptr,
              int left = 0) {
    DrawArgs args;
    args.target = &target.view;
    args.data = &data;
    args.left = left;
    args.background = background;
    return args;
}

LevelMeterDial SpectrumRenderer() {
    LevelMeterDial r(107, 37);
    UseSpectrumSettings(r);
    return r;
}

} // namespace

// The peak colour 0x0000FD keeps red in the low byte, the reverse of the pixel value 0xFD0000 that
// the fixture calls kRed.
TEST(Renderer, DefaultsBeforeTheLibrariesAdjustThem) {
    const LevelMeterDial r(107, 37);
    EXPECT_EQ(r.BackBuffer.Width(), 107);
    EXPECT_EQ(r.BackBuffer.Height(), 37);
    EXPECT_EQ(r.PeakColor, 0x00FFFFu);
    EXPECT_EQ(r.BarColor, 0xFFFFFFu);
    EXPECT_EQ(r.Mode, 0);
    EXPECT_EQ(r.Peaks[128] + r.Bars[0], 0);
    LevelMeterDial s = SpectrumRenderer();
    EXPECT_EQ(s.PeakColor, 0x0000FDu);
    EXPECT_EQ(s.Mode, 1);
}

// The expected values are the magnitude times 500, cut to a whole number and held within 0 to 100:
// 0.0019 gives 0.95 and so 0, 0.2039 gives 101.95 and so 100. NaN has to become 0 before any
// conversion to an integer, which C++ leaves undefined for it.
TEST(Renderer, BandValueTruncatesAndClamps) {
    struct Case {
        float magnitude;
        int value;
    } cases[] = {{0.0f, 0},
                 {0.0019f, 0},
                 {0.002f, 1},
                 {0.1f, 50},
                 {0.201f, 100},
                 {0.2039f, 100},
                 {5.0f, 100},
                 {std::numeric_limits<float>::infinity(), 100},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BandValue(c.magnitude, 100), c.value) << c.magnitude;
}

TEST(Renderer, RoundHalfEven) {
    const std::pair<double, long long> cases[] = {
        {0.5, 0},   {1.5, 2},  {2.5, 2},  {53.5, 54},  {-0.5, 0},        {-1.5, -2},
        {-2.5, -2}, {0.49, 0}, {2.51, 3}, {-2.51, -3}, {-1545.66, -1546}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(Renderer, ModeOtherThanOneDrawsOnlyTheBackgroundButBandsKeepFalling) {
    TVisData loudBlock{};
    for (int i = 5; i < 134; ++i)
        loudBlock.values[i] = 1.0f;
    const TVisData& loud = loudBlock;
    const TVisData silence{};
    Picture background(107, 37, 0x204060);

    // Each library gets a fresh dial, because Peaks and Bars carry over from one frame to the
    // next.
    for (int library = 0; library < 2; ++library) {
        LevelMeterDial r = SpectrumRenderer();
        r.Mode = 2;
        OscSpectrumLines lines;
        const auto draw = [&](const TVisData& data, Picture& target) {
            if (library == 0)
                DrawSpectrum(r, Args(target, data, &background.view));
            else
                DrawOscSpectrum(r, lines, Args(target, data, &background.view, 32768));
        };
        for (const TVisData* data : {&loud, &silence, &silence}) {
            Picture frame(107, 37);
            draw(*data, frame);
            EXPECT_EQ(frame.pixels, background.pixels) << "library " << library;
        }
        // The loud frame sets both to 100; two silent frames then take 1 each from the peak and 3
        // each from the bar, giving 100 - 2 = 98 and 100 - 6 = 94.
        EXPECT_EQ(r.Peaks[0], 98);
        EXPECT_EQ(r.Bars[128], 94);

        r.Mode = 1;
        Picture shown(107, 37);
        draw(silence, shown);
        EXPECT_EQ(shown.At(0, 5), quibtest::kWhite) << "bar value 91 tops out at row 5";
    }
}

// Band i reads entry 5 + i x Step, so a wide step leaves the block while bands are still being
// read. Those bands must count as 0 instead of reading memory behind the array.
TEST(Renderer, StepOutsideTheBlockReadsSilence) {
    LevelMeterDial r = SpectrumRenderer();
    r.Step = 100;
    TVisData data{};
    for (float& v : data.values)
        v = 1.0f;
    Picture frame(107, 37);
    DrawSpectrum(r, Args(frame, data));
    EXPECT_EQ(r.Bars[20], 100) << "5 + 20 x 100 is inside the block";
    EXPECT_EQ(r.Bars[21], 0) << "5 + 21 x 100 lies beyond it";
}

TEST(Renderer, LevelMeterWithoutBackgroundKeepsThePreviousPixels) {
    LevelMeterDial r(107, 37);
    r.BarColor = 0;
    r.DrawBackground = false;
    LevelMeterState state;
    state.MeterFace = gfx::Bitmap(59, 37, 0x00FF00);
    // The back buffer ends up in the frame, so with DrawBackground off this colour has to survive
    // outside the face, and the background picture passed in must not replace it.
    r.BackBuffer.Fill(0x123456);
    const TVisData data{};
    Picture frame(107, 37);
    Picture background(107, 37, 0x999999);
    DrawLevelMeter(r, state, Args(frame, data, &background.view));
    EXPECT_EQ(frame.At(0, 0), 0x123456u);
    EXPECT_EQ(frame.At(106, 36), 0x123456u);
    EXPECT_EQ(frame.At(40, 0), 0x00FF00u);
}

TEST(Renderer, LevelBarsRoundHalfColumnsToEven) {
    // At W = 107 only full scale lands on a half (53.5); at W = 106 a level of 16384 gives
    // 26.5 columns, which rounds down to 26 where rounding halves up would give 27.
    struct Case {
        int level, width, columns;
    } cases[] = {{16384, 106, 26}, {16385, 106, 27}, {16383, 106, 26},
                 {32768, 106, 53}, {32768, 107, 54}, {0, 107, 0}};
    for (const Case& c : cases) {
        const LevelBars bars = LevelBarsFor(c.level, c.level, c.width, 37);
        // This half is cut to a whole column, while the bar scale uses the exact half. At W = 107
        // full scale is 53.5, rounded to 54 columns, so the left bar starts at 53 - 54 = -1, one
        // column outside the picture, and the right one ends at 107.
        const int half = c.width / 2;
        EXPECT_EQ(bars.left, (gfx::Rect{half - c.columns, 35, half, 37}))
            << c.level << " at W = " << c.width;
        EXPECT_EQ(bars.right, (gfx::Rect{half, 35, half + c.columns, 37}))
            << c.level << " at W = " << c.width;
    }
}

TEST(Renderer, NeedleDivisorForOtherWidths) {
    struct Case {
        int width;
        std::optional<int> k;
    } cases[] = {{107, -1546}, {64, -853},  {159, -81920}, {160, std::nullopt},
                 {161, 81920}, {200, 2048}, {163999, 1},   {164000, std::nullopt},
                 {1, -515}};
    for (const Case& c : cases)
        EXPECT_EQ(NeedleDivisor(c.width), c.k) << c.width;
}

// Width 160 has no needle divisor, so the level cannot move the needle, and a silent and a
// full-scale left channel must give identical pixels.
TEST(Renderer, LevelMeterAt160PixelsRestsTheNeedle) {
    LevelMeterDial r(160, 37);
    r.BarColor = 0;
    LevelMeterState state;
    state.MeterFace = gfx::Bitmap(59, 37, 0xFFFFFF);
    const TVisData data{};
    Picture quiet(160, 37);
    Picture loud(160, 37);
    DrawLevelMeter(r, state, Args(quiet, data, nullptr, 0));
    DrawLevelMeter(r, state, Args(loud, data, nullptr, 32768));
    EXPECT_EQ(quiet.pixels, loud.pixels);
    EXPECT_TRUE(quiet.At(85, 11) == 0 || quiet.At(86, 11) == 0) << "the needle ends at (86, 10)";
    EXPECT_EQ(quiet.At(86, 10), 0xFFFFFFu) << "the tip (86, 10) is left out";
}

// The face is 59 columns wide and the picture 40, so the face is left out whole rather than
// clipped.
TEST(Renderer, NarrowLevelMeterDrawsNoFace) {
    LevelMeterDial r(40, 37);
    LevelMeterState state;
    state.MeterFace = gfx::Bitmap(59, 37, 0x00FF00);
    const TVisData data{};
    Picture frame(40, 37);
    DrawLevelMeter(r, state, Args(frame, data, nullptr, 32768));
    for (std::uint32_t p : frame.pixels)
        ASSERT_NE(p, 0x00FF00u);
}
