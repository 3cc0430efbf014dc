/*
 * Runs the same checks of the binary interface on three visualisation plug-ins, each loaded as a
 * shared library. A plug-in hands out a record of function pointers; Init sets the frame size and
 * Render then draws into a bitmap owned by the caller. Sentinel colours and a background with a
 * different colour in each pixel show exactly which pixels were written and where they came from.
 * Tests call Init themselves, since one of them needs it to fail.
 */
#include "tests/plugins/PluginFixture.h"

#include <cstring>

using namespace quibtest;

namespace {

struct PluginCase {
    // Serves as the library to load and as the test name suffix; the other field is what GetName
    // must return.
    const char* file;
    const char* name;
};

class EveryPlugin : public ::testing::TestWithParam<PluginCase> {
protected:
    void SetUp() override {
        ASSERT_NE(plugin.Handle(), nullptr) << dlerror();
        ASSERT_NE(plugin.Addon(), nullptr);
        addon = plugin.Addon();
    }

    // Renders one silent frame of the 107 x 37 plug-in onto `target`.
    void RenderSilence(Picture& target, const QuibBitmap* background) {
        const TVisData data = Silence();
        addon->Render(&target.view, &data, 0, 0, background);
    }

    LoadedPlugin plugin{GetParam().file};
    // Points into the loaded library, so it is valid just as long as the plugin member above.
    const TVisAddon* addon = nullptr;
};

// Outside the face, the needle and the bands' silent rows every plug-in shows the background.
bool ShowsBackgroundOnly(int x, int y) {
    return y < 32 && (x < 32 || x >= 75);
}

// Encodes the column in red and the row in green, so a shifted or wrongly strided copy is noticed:
// (0, 0) gives 0x010142 and (2, 1) gives 0x030242. Columns and rows must stay below 255, or they
// spill into the next channel. The fixed blue part keeps the colour from ever being black.
std::uint32_t Pattern(int x, int y) {
    return 0x010000u * (x + 1) + 0x000100u * (y + 1) + 0x42;
}

Picture Patterned(int width, int height, int stride = 0) {
    // Stride counts pixels, not bytes. Pixels beyond the width keep the fill value 0, so reading
    // them as picture data would show.
    Picture p(width, height, 0, stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.Set(x, y, Pattern(x, y));
    return p;
}

} // namespace

TEST_P(EveryPlugin, RecordIsStaticAndComplete) {
    const TVisAddon* const query =
        reinterpret_cast<const TVisAddon* (*)()>(dlsym(plugin.Handle(), "Quib_QueryAddon"))();
    // Asking again must return the same address, as the record is static and not built per call.
    EXPECT_EQ(query, addon);
    EXPECT_TRUE(addon->GetVersion && addon->GetAuthor && addon->GetName && addon->Init &&
                addon->Reserved && addon->Render && addon->RenderWave && addon->GetDescription);
    EXPECT_STREQ(addon->GetName(), GetParam().name);
    EXPECT_STREQ(addon->GetVersion(), "v.1.24");
    EXPECT_STREQ(addon->GetDescription(), "Плагин визуализации");
    EXPECT_GT(std::strlen(addon->GetAuthor()), 0u);
    addon->Reserved();
}

TEST_P(EveryPlugin, InitWithTheHostSizeGivesA107By37Frame) {
    ASSERT_NE(addon->Init(107, 37), 0);
    Picture target(120, 40, 0xABCDEF);
    RenderSilence(target, nullptr);
    // Compares two conditions, so both mistakes fail: a sentinel left inside the 107 x 37 frame
    // and a pixel changed outside it.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(target.At(x, y) == 0xABCDEF, x >= 107 || y >= 37) << x << "," << y;
}

TEST_P(EveryPlugin, InitRefusesUnusableSizesAndThenDrawsNothing) {
    // Zero, negative and oversized dimensions are refused, and a Render after a refusal must leave
    // the target as it was.
    for (const auto& [width, height] : {std::pair{0, 37}, {107, -1}, {100000, 37}}) {
        EXPECT_EQ(addon->Init(width, height), 0) << width << " x " << height;
        Picture target(107, 37, 0x123456);
        RenderSilence(target, nullptr);
        EXPECT_EQ(target.pixels, Picture(107, 37, 0x123456).pixels);
    }
}

TEST_P(EveryPlugin, RenderWaveLeavesTheTargetUntouched) {
    ASSERT_NE(addon->Init(107, 37), 0);
    TVisData wave;
    // The values and levels are far from silence, so a plug-in that drew the wave would change the
    // target.
    for (float& v : wave.values)
        v = 0.7f;
    Picture target(107, 37, 0x123456);
    addon->RenderWave(&target.view, &wave, 32768, 32768, nullptr);
    EXPECT_EQ(target.pixels, Picture(107, 37, 0x123456).pixels);
}

TEST_P(EveryPlugin, BackgroundIsCopiedOneToOneAndClipped) {
    ASSERT_NE(addon->Init(107, 37), 0);
    struct Case {
        int width, height, stride;
    } cases[] = {{50, 20, 0}, {200, 60, 0}, {40, 30, 64}, {107, 37, 0}};
    // The sizes cover a background smaller than the frame, a larger one, one with padded rows (40
    // wide, stride 64) and an exact fit. Frame pixels that the background does not reach must be
    // black.
    for (const Case& c : cases) {
        const Picture background = Patterned(c.width, c.height, c.stride);
        Picture target(107, 37, 0x777777);
        RenderSilence(target, &background.view);
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 107; ++x) {
                if (!ShowsBackgroundOnly(x, y))
                    continue;
                const bool covered = x < c.width && y < c.height;
                ASSERT_EQ(target.At(x, y), covered ? Pattern(x, y) : kBlack)
                    << c.width << " x " << c.height << " at " << x << "," << y;
            }
    }
}

TEST_P(EveryPlugin, MalformedPicturesAreIgnored) {
    ASSERT_NE(addon->Init(107, 37), 0);
    Picture reference(107, 37);
    RenderSilence(reference, nullptr);

    Picture badStride = Patterned(50, 20);
    // A stride of 10 is shorter than the 50 pixels of a row, so rows would overlap.
    badStride.view.stride = 10;
    QuibBitmap noPixels{50, 20, 50, nullptr};
    QuibBitmap negative{-5, 20, 50, badStride.pixels.data()};
    for (const QuibBitmap* background : {&badStride.view, &noPixels, &negative}) {
        Picture target(107, 37);
        RenderSilence(target, background);
        EXPECT_EQ(target.pixels, reference.pixels);
        // Without this, two untouched pictures would also count as equal; the frame must still be
        // drawn when its background is ignored.
        EXPECT_NE(target.pixels, Picture(107, 37).pixels);
    }
    // A missing target and a target without pixels must be tolerated; returning normally is the
    // whole check.
    addon->Render(nullptr, nullptr, 0, 0, nullptr);
    addon->Render(&noPixels, nullptr, 0, 0, nullptr);
    Picture target(107, 37);
    addon->Render(&target.view, nullptr, 0, 0, nullptr);
    EXPECT_EQ(target.pixels, reference.pixels) << "no data block counts as silence";
}

TEST_P(EveryPlugin, SmallerAndLargerTargetsGetTheClippedFrame) {
    ASSERT_NE(addon->Init(107, 37), 0);
    const Picture background = Patterned(107, 37);
    Picture reference(107, 37);
    RenderSilence(reference, &background.view);

    struct Case {
        int width, height, stride;
    } cases[] = {{50, 20, 0}, {150, 50, 0}, {30, 40, 45}, {1, 1, 0}};
    for (const Case& c : cases) {
        constexpr std::uint32_t kSentinel = 0xFEDCBA;
        Picture target(c.width, c.height, kSentinel, c.stride);
        RenderSilence(target, &background.view);
        // Runs to the stride, not the width, to cover the row padding: at width 30 and stride 45,
        // columns 30 to 44 must keep the sentinel.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < target.view.stride; ++x) {
                const bool inFrame = x < c.width && x < 107 && y < 37;
                ASSERT_EQ(target.At(x, y), inFrame ? reference.At(x, y) : kSentinel)
                    << c.width << " x " << c.height << " at " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Vis, EveryPlugin,
                         ::testing::Values(PluginCase{"spectrum", "Spectrum"},
                                           PluginCase{"oscspectrum", "OscSpectrum"},
                                           PluginCase{"levelmeter", "VU Meter"}),
                         [](const auto& info) { return std::string(info.param.file); });

TEST(PluginLibraries, UnloadAfterTheLastClose) {
    for (const char* file : {"spectrum", "oscspectrum", "levelmeter"}) {
        {
            // The inner block ends the plugin's life, and with it the open handle, before the
            // library is looked up again.
            LoadedPlugin plugin(file);
            ASSERT_NE(plugin.Addon(), nullptr) << file;
        }
        // RTLD_NOLOAD loads nothing: it returns a handle just when the library is still in memory,
        // so null proves the unload.
        EXPECT_EQ(dlopen(PluginPath(file).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
            << file << " stays loaded, so its state would leak from one test into the next";
    }
}
