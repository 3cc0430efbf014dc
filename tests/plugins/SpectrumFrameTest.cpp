/*
 * Loads the built spectrum library, hands it made-up spectrum blocks through its add-on record and
 * compares the drawn frames as text, one character per pixel. Every test has its own loaded copy,
 * initialised for 107 x 37 before the body runs. Within a test the library remembers its bands
 * from one Render call to the next, which the falling tests rely on; tests that need independent
 * cases call Init again to clear them.
 */
#include "tests/plugins/PluginFixture.h"

#include <cmath>
#include <limits>

using namespace quibtest;

namespace {

const std::map<std::uint32_t, char> kLegend{{kBlack, '.'}, {kWhite, '#'}, {kRed, 'r'}};

class SpectrumFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can use the add-on
        // record without checking it.
        ASSERT_NE(plugin.Addon(), nullptr) << dlerror();
        ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
    }
    Picture Render(const TVisData& data) {
        // The fill is a colour the legend lacks, so a pixel the library fails to write reads as
        // '?' and cannot pass for black.
        Picture frame(107, 37, 0x555555);
        plugin.Addon()->Render(&frame.view, &data, 0, 0, nullptr);
        return frame;
    }
    // Column 0 of band 0, top to bottom: '.' black, '#' bar, 'r' peak mark.
    std::string BandColumn(const Picture& frame) {
        std::string s;
        for (int y = 0; y < 37; ++y)
            s += frame.Text(0, y, 1, y + 1, kLegend)[0];
        return s;
    }
    // The column of a band whose peak mark lies on row peak and whose bar starts on row bar.
    static std::string Column(int peak, int bar) {
        std::string s(37, '.');
        // The mark goes in first and the bar overwrites it, so it shows only when it lies above
        // the bar. With both on row 33 the column has no 'r' at all.
        s[peak] = 'r';
        for (int y = bar; y < 37; ++y)
            s[y] = '#';
        return s;
    }

    LoadedPlugin plugin{"spectrum"};
};

} // namespace

TEST_F(SpectrumFrames, SilenceShowsAFourRowStubPerVisibleBand) {
    const Picture frame = Render(Silence());
    std::string stubs;
    // A band takes three columns and a gap. 107 = 26 x 4 + 3, so 27 bands are visible and the last
    // one has no gap after it.
    for (int x = 0; x < 107; ++x)
        stubs += x % 4 == 3 ? '.' : '#';
    stubs += '\n';
    std::string dark;
    for (int y = 0; y < 33; ++y)
        dark += std::string(107, '.') + '\n';
    EXPECT_EQ(frame.Text(0, 0, 107, 33, kLegend), dark);
    EXPECT_EQ(frame.Text(0, 33, 107, 37, kLegend), stubs + stubs + stubs + stubs);
}

// Peak and bar share a row up to value 68, which hides the mark. From 69 on the bar stops at row 5
// while the peak stays on row 0, so the mark comes into view.
TEST_F(SpectrumFrames, BandValueSetsTheRowsOfPeakAndBar) {
    struct Case {
        int value, peakRow, barRow;
    } cases[] = {{0, 33, 33}, {1, 33, 33}, {2, 32, 32}, {40, 14, 14}, {66, 1, 1},
                 {67, 0, 0},  {68, 0, 0},  {69, 0, 5},  {100, 0, 5}};
    for (const Case& c : cases) {
        ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
        TVisData data = Silence();
        SetBand(data, 0, c.value);
        const Picture frame = Render(data);
        EXPECT_EQ(BandColumn(frame), Column(c.peakRow, c.barRow)) << "value " << c.value;
        EXPECT_EQ(frame.Text(0, 0, 4, 37, kLegend),
                  [&] {
                      std::string s;
                      for (char ch : Column(c.peakRow, c.barRow))
                          s += std::string(3, ch) + ".\n";
                      return s;
                  }())
            << "value " << c.value;
    }
}

TEST_F(SpectrumFrames, PeaksFallByOneAndBarsByThreeAndStopAtZero) {
    TVisData loud = Silence();
    SetBand(loud, 0, 100);
    Render(loud);
    // Frame n after the loud one: peak value 100 - n, bar value max(100 - 3n, 0).
    const std::map<int, std::pair<int, int>> rowsAfter{{1, {0, 5}},   {20, {0, 14}}, {30, {0, 28}},
                                                       {33, {0, 33}}, {34, {1, 33}}, {40, {4, 33}}};
    // Every call moves the bands one step, so all 40 frames are rendered even though few are
    // compared. Peak values from 67 up share row 0, so the mark first moves at frame 34, where the
    // peak is 100 - 34 = 66.
    for (int n = 1; n <= 40; ++n) {
        const Picture frame = Render(Silence());
        if (const auto it = rowsAfter.find(n); it != rowsAfter.end()) {
            EXPECT_EQ(BandColumn(frame), Column(it->second.first, it->second.second))
                << "frame " << n;
        }
    }
}

TEST_F(SpectrumFrames, ALouderValueJumpsUpAtOnce) {
    TVisData data = Silence();
    SetBand(data, 0, 20);
    Render(data);
    SetBand(data, 0, 60);
    EXPECT_EQ(BandColumn(Render(data)), Column(4, 4));
}

TEST_F(SpectrumFrames, MagnitudesCountWhateverTheSign) {
    TVisData positive = Silence();
    positive.values[5] = 0.1f;
    const Picture expected = Render(positive);
    EXPECT_EQ(BandColumn(expected), Column(9, 9)) << "0.1 is the band value 50";

    // Without this the second frame would start from bands already at 50, and the comparison would
    // not test the negative value alone.
    ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
    TVisData negative = Silence();
    negative.values[5] = -0.1f;
    EXPECT_EQ(Render(negative).pixels, expected.pixels);
}

TEST_F(SpectrumFrames, UnusableValuesGiveDefinedBands) {
    struct Case {
        float value;
        int peakRow, barRow;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 33, 33},
                 {std::numeric_limits<float>::infinity(), 0, 5},
                 {-std::numeric_limits<float>::infinity(), 0, 5},
                 {1e30f, 0, 5},
                 {std::numeric_limits<float>::denorm_min(), 33, 33}};
    for (const Case& c : cases) {
        // The bands must start from 0 in each case: the last one expects an empty band right after
        // one that reached 100.
        ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
        TVisData data = Silence();
        data.values[5] = c.value;
        EXPECT_EQ(BandColumn(Render(data)), Column(c.peakRow, c.barRow)) << c.value;
    }
}

// Band i reads entry 5 + i, so the 27 visible bands end at entry 31. The entries on either side
// are set to full strength and must change nothing; then entry 31 alone lights the band at columns
// 104 to 106.
TEST_F(SpectrumFrames, OnlyValuesFiveToThirtyOneReachTheVisibleBands) {
    const Picture silent = Render(Silence());
    TVisData data = Silence();
    for (int i : {0, 1, 2, 3, 4})
        data.values[i] = 1.0f;
    for (int i = 32; i < 2049; ++i)
        data.values[i] = 1.0f;
    EXPECT_EQ(Render(data).pixels, silent.pixels);

    data.values[31] = 1.0f;
    const Picture lastBand = Render(data);
    EXPECT_EQ(lastBand.Text(104, 0, 107, 6, kLegend), "rrr\n...\n...\n...\n...\n###\n");
}
