/*
 * Checks the picture of the oscspectrum plug-in: two lines over the frequency bands, one red and
 * one white, above a pair of level bars. Frames are turned into text through a colour legend, so
 * an expected picture can be read in the source. Bands lie four columns apart from column 0, and a
 * silent band rests on row 33. The bars take rows 35 and 36 and grow outwards from column 53.
 */
#include "tests/plugins/PluginFixture.h"

using namespace quibtest;

namespace {

const std::map<std::uint32_t, char> kLegend{{kBlack, '.'}, {kWhite, '#'}, {kRed, 'r'}};

class OscSpectrumFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // addon pointer unchecked.
        ASSERT_NE(plugin.Addon(), nullptr) << dlerror();
        ASSERT_NE(plugin.Addon()->Init(107, 37), 0);
    }
    Picture Render(const TVisData& data, int left = 0, int right = 0) {
        Picture frame(107, 37, 0x555555);
        plugin.Addon()->Render(&frame.view, &data, left, right, nullptr);
        return frame;
    }
    // Ends each row with a line break, in the layout of the frame text it is compared with.
    static std::string Rows(const std::string& row, int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += row + '\n';
        return s;
    }

    LoadedPlugin plugin{"oscspectrum"};
};

} // namespace

TEST_F(OscSpectrumFrames, SilenceIsOneWhiteLineOnRow33) {
    const Picture frame = Render(Silence());
    const std::string dark(107, '.');
    // 33 dark rows are rows 0 to 32, then comes the line on row 33, and 3 dark rows complete the
    // 37.
    EXPECT_EQ(frame.Text(0, 0, 107, 37, kLegend),
              Rows(dark, 33) + Rows(std::string(107, '#'), 1) + Rows(dark, 3));
}

TEST_F(OscSpectrumFrames, LevelBarsGrowFromTheCentre) {
    struct Case {
        int left, right;
        int fromColumn, toColumn; // the white columns of rows 35 and 36, half-open
    } cases[] = {
        {0, 0, 53, 53},         {32768, 0, 0, 53},  {0, 32768, 53, 107},
        {32768, 32768, 0, 107}, {306, 0, 53, 53},   {307, 0, 52, 53},
        {612, 0, 52, 53},       {0, 16384, 53, 80}, {8192, 0, 40, 53},
    };
    for (const Case& c : cases) {
        const Picture frame = Render(Silence(), c.left, c.right);
        std::string row(107, '.');
        for (int x = c.fromColumn; x < c.toColumn; ++x)
            row[x] = '#';
        // The text starts at row 34, which must stay dark between the lines and the bars.
        EXPECT_EQ(frame.Text(0, 34, 107, 37, kLegend),
                  Rows(std::string(107, '.'), 1) + Rows(row, 2))
            << "Left " << c.left << ", Right " << c.right;
    }
}

TEST_F(OscSpectrumFrames, PeakAndBarLinesMeetTheirBandPoints) {
    TVisData data = Silence();
    SetBand(data, 1, 100);
    const Picture frame = Render(data);
    // Band 1 at value 100: the red line peaks at (4, 0), the white one at (4, 5); each
    // segment leaves out its end point, which the next segment starts on.
    EXPECT_EQ(frame.Text(0, 0, 9, 34, kLegend), "....r....\n"
                                                "....r....\n"
                                                "....r....\n"
                                                "....r....\n"
                                                "....r....\n"
                                                "...r#r...\n"
                                                "...r#r...\n"
                                                "...r#r...\n"
                                                "...r#r...\n"
                                                "...#.#...\n"
                                                "...#.#...\n"
                                                "...#.#...\n"
                                                "...#.#...\n"
                                                "..r#.#r..\n"
                                                "..r#.#r..\n"
                                                "..r#.#r..\n"
                                                "..#...#..\n"
                                                "..#...#..\n"
                                                "..#...#..\n"
                                                "..#...#..\n"
                                                "..#...#..\n"
                                                ".r#...#r.\n"
                                                ".r#...#r.\n"
                                                ".#.....#.\n"
                                                ".#.....#.\n"
                                                ".#.....#.\n"
                                                ".#.....#.\n"
                                                ".#.....#.\n"
                                                ".#.....#.\n"
                                                "r#.....#r\n"
                                                "#.......#\n"
                                                "#.......#\n"
                                                "#.......#\n"
                                                "#.......#\n");
    // From column 9 on the bands are silent, so the remaining 107 - 9 = 98 columns of row 33 are
    // white.
    EXPECT_EQ(frame.Text(9, 33, 107, 34, kLegend), std::string(98, '#') + '\n');
}

TEST_F(OscSpectrumFrames, SegmentsTowardsBand27ShowInTheLastColumns) {
    TVisData data = Silence();
    // Band 27 lies at column 108, just off the 107 columns, so what remains visible is the part of
    // its segment that starts at band 26, column 104.
    SetBand(data, 27, 100);
    const Picture frame = Render(data);
    // Stops before row 33, where the silent line would supply white pixels even if the segment
    // were missing.
    const std::string lastColumns = frame.Text(104, 0, 107, 33, kLegend);
    EXPECT_NE(lastColumns.find('r'), std::string::npos);
    EXPECT_NE(lastColumns.find('#'), std::string::npos);
}

TEST_F(OscSpectrumFrames, PolylinesRestartAtBandZeroEveryFrame) {
    // The first frame after loading is the reference, drawn before any other line could leave an
    // end point behind.
    const Picture silent = Render(Silence());
    TVisData data = Silence();
    SetBand(data, 128, 100); // ends the frame's lines at (512, 0) and (512, 5), off the bitmap
    Render(data);
    EXPECT_EQ(Render(Silence()).pixels, silent.pixels)
        << "a line from the last frame's end point would cross the bitmap";
}
