/*
 * Renders the level meter plug-in and compares whole frames with a picture drawn here from the
 * face bitmap and one needle line. The needle's position depends on the left level and also on
 * what the loaded library drew before. Tests therefore either load a fresh library for each level
 * or rely on a known sequence of frames.
 */
#include "tests/plugins/PluginFixture.h"

#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Canvas.h"

using namespace quibtest;

namespace {

// The frame a correct level meter shows on a black background: the face squeezed into
// columns 32 to 74 and a black needle from (53, 37) towards the tip, the tip itself left out.
gfx::Bitmap ExpectedFrame(int tipX, int tipY) {
    const gfx::Bitmap face = gfx::ReadBmpFile(QUIB_METER_FACE);
    gfx::Bitmap frame(107, 37);
    gfx::Canvas canvas(frame);
    // The right and bottom edges are exclusive: 59 source columns shrink to 75 - 32 = 43.
    canvas.CopyRect({32, 0, 75, 37}, face, {0, 0, 59, 37});
    canvas.SetPenColor(gfx::RGB(0, 0, 0));
    canvas.MoveTo(53, 37);
    canvas.LineTo(tipX, tipY);
    return frame;
}

std::vector<std::uint32_t> PixelsOf(const gfx::Bitmap& b) {
    return {b.Pixels().begin(), b.Pixels().end()};
}

class LevelMeterFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(plugin.Addon(), nullptr) << dlerror();
        ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
    }
    // The grey fill is not the expected background, so a pixel the plug-in fails to draw shows up
    // as a difference.
    Picture Render(int left, int right = 0, const TVisData& data = Silence()) {
        Picture frame(107, 37, 0x555555);
        plugin.Addon()->Render(&frame.view, &data, left, right, nullptr);
        return frame;
    }

    LoadedPlugin plugin{"levelmeter"};
};

} // namespace

TEST(LevelMeterFace, IsA59By37Picture) {
    const gfx::Bitmap face = gfx::ReadBmpFile(QUIB_METER_FACE);
    EXPECT_EQ(face.Width(), 59);
    EXPECT_EQ(face.Height(), 37);
}

TEST(LevelMeterNeedle, TipFollowsTheLeftLevelOnAFreshLibrary) {
    struct Case {
        int left, tipX, tipY;
    } cases[] = {{0, 33, 10}, {8192, 38, 9}, {16384, 43, 9}, {24576, 48, 10}, {32768, 54, 10}};
    for (const Case& c : cases) {
        // Loading anew in each round clears the needle memory; otherwise the full level would end
        // at column 55, not 54.
        LoadedPlugin fresh("levelmeter");
        ASSERT_NE(fresh.Addon()->Init(107, 37), 0);
        Picture frame(107, 37);
        const TVisData data = Silence();
        fresh.Addon()->Render(&frame.view, &data, c.left, 0, nullptr);
        EXPECT_EQ(frame.pixels, PixelsOf(ExpectedFrame(c.tipX, c.tipY))) << "Left " << c.left;
    }
}

TEST_F(LevelMeterFrames, AFallingNeedleValueLeansOneColumnFurther) {
    struct Step {
        int left, tipX, tipY;
    } steps[] = {{16384, 43, 9}, {32768, 55, 10}, {16384, 43, 9}, {16384, 43, 9}, {0, 33, 10}};
    // The order of the steps matters: full level after 16384 puts the tip at column 55, one
    // further than on a fresh library.
    for (const Step& s : steps)
        EXPECT_EQ(Render(s.left).pixels, PixelsOf(ExpectedFrame(s.tipX, s.tipY)))
            << "Left " << s.left;
}

TEST_F(LevelMeterFrames, SecondInitKeepsTheNeedleMemory) {
    Render(16384);
    ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
    // Column 55 proves that the earlier frame is remembered; a reset by Init would give 54.
    EXPECT_EQ(Render(32768).pixels, PixelsOf(ExpectedFrame(55, 10)));
}

TEST_F(LevelMeterFrames, RightLevelAndSpectrumDataDoNotMatter) {
    const Picture reference = Render(8192);
    TVisData loud;
    for (float& v : loud.values)
        v = 1.0f;
    EXPECT_EQ(Render(8192, 32768).pixels, reference.pixels);
    EXPECT_EQ(Render(8192, 0, loud).pixels, reference.pixels);
}
