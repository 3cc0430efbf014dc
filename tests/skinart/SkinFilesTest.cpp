// The pictures the build draws into the program folder: the sizes, frame counts and
// colours the program relies on.
#include "tests/skinart/SkinTestSupport.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <queue>
#include <string>
#include <unistd.h>

namespace {

using namespace skintest;

// What one picture must look like. The width is that of the whole strip, whose frames stand side
// by side, so one frame is width / frames wide.
struct Expected {
    const char* file;
    int width;  // 0: any
    int height; // 0: any
    int frames;
};

// Sizes fixed by where the program puts each picture; 0 where the skin may choose.
const Expected kPictures[] = {
    {"main.bmp", 291, 135, 1},
    {"Spectrum.bmp", 107, 37, 1},
    {"Volumebar_skin.bmp", 100, 0, 1},
    {"Volumebar_sel.bmp", 100, 0, 1},
    {"SeekBar_skin.bmp", 0, 0, 1},
    {"SeekBar_sel.bmp", 0, 0, 1},
    {"Infobar_skin.bmp", 0, 0, 1},
    {"Time_skin.bmp", 0, 0, 1},
    {"BRINFO_skin.bmp", 0, 0, 1},
    {"menu.bmp", 0, 0, 1},
    {"about.bmp", 553, 97, 1},
    {"close.bmp", 0, 0, 4},
    {"StayonTop.bmp", 0, 0, 6},
    {"minimize.bmp", 0, 0, 4},
    {"MENUBTN_skin.bmp", 0, 0, 4},
    {"PlayPauseBtn_skin.bmp", 0, 0, 4},
    {"PREVBTN_skin.bmp", 0, 0, 4},
    {"NEXTBTN_skin.bmp", 0, 0, 4},
    {"STOPBTN_skin.bmp", 0, 0, 4},
    {"OPENBTN_skin.bmp", 0, 0, 4},
    {"EQBTN_skin.bmp", 0, 0, 4},
    {"SleepBTN_skin.bmp", 0, 0, 4},
    {"MUTEBTN_skin.bmp", 0, 0, 6},
    {"Repeat__skin.bmp", 0, 0, 6},
    {"SHUFFLE_skin.bmp", 0, 0, 6},
    {"CapRadio_skin.bmp", 0, 0, 6},
    {"PlsTopDock_skin.bmp", 451, 19, 1},
    {"PlsBottomBar_skin.bmp", 451, 0, 1},
    {"PlsLeftBar_skin.bmp", 4, 0, 1},
    {"PlsRightBar_skin.bmp", 4, 0, 1},
    {"PlsLBrdr_skin.bmp", 4, 0, 1},
    {"PlsRBrdr_skin.bmp", 4, 0, 1},
    {"TabCtrl_skin.bmp", 0, 21, 1},
    {"TopPanel_skin.bmp", 0, 0, 1},
    {"BottomPanel_skin.bmp", 0, 0, 1},
    {"ActiveTab_skin.bmp", 0, 0, 1},
    {"CustomTab_skin.bmp", 0, 0, 1},
    {"PlaylistScroll_up.bmp", 7, 0, 1},
    {"PlaylistScroll_down.bmp", 7, 0, 1},
    {"PlaylistScroll_skin.bmp", 7, 0, 1},
    {"PlaylistScroll_thumb.bmp", 7, 0, 1},
    {"switch_on.bmp", 0, 0, 1},
    {"PlsClose_skin.bmp", 0, 0, 4},
    {"PlsMenu_skin.bmp", 0, 0, 4},
    {"TCN_skin.bmp", 0, 0, 4},
    {"TCP_skin.bmp", 0, 0, 4},
    {"AddBtn_skin.bmp", 0, 0, 4},
    {"DelBtn_skin.bmp", 0, 0, 4},
    {"MiscBtn_skin.bmp", 0, 0, 4},
    {"SortBtn_skin.bmp", 0, 0, 4},
    {"plsmanbtn_skin.bmp", 0, 0, 4},
    {"PlsOpt_skin.bmp", 0, 0, 4},
    {"PrevPLS_skin.bmp", 0, 0, 4},
    {"NextPLS_skin.bmp", 0, 0, 4},
    {"QuickSearchBtn_skin.bmp", 0, 0, 4},
    {"AppIcon16.bmp", 16, 16, 1},
    {"AppIcon32.bmp", 32, 32, 1},
    {"AppIcon48.bmp", 48, 48, 1},
    {"AppIcon64.bmp", 64, 64, 1},
    {"AppIcon128.bmp", 128, 128, 1},
    {"AppIcon256.bmp", 256, 256, 1},
};

// Reads four bytes as a little-endian number; the caller must have made sure that at + 4 bytes are
// there. The top byte is made unsigned before the shift because 0x80 or more, moved up 24 bits,
// does not fit an int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Looks at the raw header bytes first, so the format is judged without the codec, and then at the
// decoded sizes. The three paths added to the table's list lie outside the skin folder.
TEST(SkinFiles, EveryPictureIsAPlain24BitBmpOfItsSizeAndFrameCount) {
    std::vector<std::string> paths;
    for (const Expected& e : kPictures)
        paths.push_back(SkinPath(e.file));
    paths.push_back(std::string(QUIB_PROGRAM_DIR) + "Analog.bmp");
    paths.push_back(std::string(QUIB_SKINART_DIR) + "splash.bmp");
    paths.push_back(std::string(QUIB_SKINART_DIR) + "VUMM.bmp");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto bytes = ReadBytes(path);
        // 54 is the 14-byte file header plus the 40-byte picture header, which covers the fields
        // read below.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24) << "bits per pixel";
        EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
    }
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.file);
        const gfx::Bitmap bmp = LoadSkin(e.file);
        ASSERT_FALSE(bmp.Empty());
        if (e.width) {
            EXPECT_EQ(bmp.Width(), e.width);
        }
        if (e.height) {
            EXPECT_EQ(bmp.Height(), e.height);
        }
        // A strip of 6 frames that is 100 wide would leave 4 pixels over and fail; single pictures
        // pass with any width.
        EXPECT_EQ(bmp.Width() % e.frames, 0) << "strip width not a whole number of frames";
    }
    const gfx::Bitmap meter = LoadFile(std::string(QUIB_SKINART_DIR) + "VUMM.bmp");
    EXPECT_EQ(meter.Width(), 59);
    EXPECT_EQ(meter.Height(), 37);
}

TEST(SkinFiles, PicturesThatWorkInPairsAgreeInSize) {
    const auto size = [](const char* f) {
        const gfx::Bitmap b = LoadSkin(f);
        return std::pair(b.Width(), b.Height());
    };
    EXPECT_EQ(size("SeekBar_skin.bmp"), size("SeekBar_sel.bmp"));
    EXPECT_EQ(size("Volumebar_skin.bmp"), size("Volumebar_sel.bmp"));
    // The tab strip places every tab by the width of the active tab's picture.
    EXPECT_EQ(size("ActiveTab_skin.bmp"), size("CustomTab_skin.bmp"));
    // 21 is the height the table above demands of TabCtrl_skin.bmp, so a tab has to fit into its
    // strip.
    EXPECT_LE(size("ActiveTab_skin.bmp").second, 21);
    EXPECT_GE(size("Infobar_skin.bmp").second, 12) << "the info line is a 12-pixel font";
    const auto menu = size("menu.bmp");
    // The sizes match the areas that the test of stretched pieces reads from this picture: x up to
    // 80 and y up to 45.
    EXPECT_GE(menu.first, 80);
    EXPECT_GE(menu.second, 45);
}

// Pixels of the key colour that cannot be reached from the picture's edge through other
// key pixels would punch holes into the window.
int KeyPixelsNotOnTheOutline(const gfx::Bitmap& bmp, gfx::Pixel key) {
    // One mark per pixel, row by row: pixel (x, y) is at y * width + x.
    std::vector<char> seen(static_cast<std::size_t>(bmp.Width()) * bmp.Height(), 0);
    std::queue<std::pair<int, int>> todo;
    // Takes a pixel only if it is inside, has the key colour and is new. The bounds are tested
    // first because the other two checks read at that place. Marking on entry, not on removal,
    // keeps a pixel from being queued twice, so the search ends.
    auto push = [&](int x, int y) {
        if (!bmp.Contains(x, y) || bmp.At(x, y) != key || seen[y * bmp.Width() + x])
            return;
        seen[y * bmp.Width() + x] = 1;
        todo.emplace(x, y);
    };
    // The search starts from the key pixels on all four edges. Corners are offered twice, and the
    // mark drops the second.
    for (int x = 0; x < bmp.Width(); ++x) {
        push(x, 0);
        push(x, bmp.Height() - 1);
    }
    for (int y = 0; y < bmp.Height(); ++y) {
        push(0, y);
        push(bmp.Width() - 1, y);
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop();
        // Only direct neighbours are joined: a key pixel that touches the outline at a corner
        // alone still counts as a hole.
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    // What has the key colour but was never reached is enclosed by the picture; each such pixel
    // adds 1.
    int holes = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            holes += bmp.At(x, y) == key && !seen[y * bmp.Width() + x];
    return holes;
}

TEST(SkinFiles, WindowOutlinesAreCutByTheKeyColourWithHardEdges) {
    const gfx::Bitmap dock = LoadSkin("PlsTopDock_skin.bmp");
    ASSERT_FALSE(dock.Empty());
    struct Outline {
        const char* file;
        gfx::Pixel key;
        bool keyAtTop; // the bottom bar's corners are cut at its bottom
    };
    // The bottom bar is compared with the key from the top dock's first pixel and not its own, so
    // the two pictures must share one colour.
    for (const Outline& o : {Outline{"main.bmp", LoadSkin("main.bmp").At(0, 0), true},
                             Outline{"PlsTopDock_skin.bmp", dock.At(0, 0), true},
                             Outline{"PlsBottomBar_skin.bmp", dock.At(0, 0), false}}) {
        SCOPED_TRACE(o.file);
        const gfx::Bitmap bmp = LoadSkin(o.file);
        ASSERT_FALSE(bmp.Empty());
        EXPECT_EQ(o.key, kMagenta);
        const int cornerY = o.keyAtTop ? 0 : bmp.Height() - 1;
        EXPECT_EQ(bmp.At(0, cornerY), o.key) << "left corner not cut";
        EXPECT_EQ(bmp.At(bmp.Width() - 1, cornerY), o.key) << "right corner not cut";
        // The centre must be solid; a picture filled with the key colour would pass the corner and
        // hole checks.
        EXPECT_NE(bmp.At(bmp.Width() / 2, bmp.Height() / 2), o.key);
        EXPECT_EQ(KeyPixelsNotOnTheOutline(bmp, o.key), 0);
        // A smoothed edge mixes the key into its neighbours. Such pixels no longer equal the key,
        // so they would stay visible as a tinted rim.
        for (gfx::Pixel p : bmp.Pixels())
            ASSERT_FALSE(LooksMagentaTinted(p)) << std::hex << p << ": key colour blended in";
    }
}

TEST(SkinFiles, GlyphStripsHoldEveryCharacterOnTransparentMagenta) {
    struct Strip {
        const char* file;
        int cellW, cellH;
    };
    // Thirteen cells stand in one row from the left edge: 13 * 13 = 169 pixels are needed for the
    // first strip and 13 * 4 = 52 for the second. More width is allowed.
    for (const Strip& s : {Strip{"Time_skin.bmp", 13, 8}, Strip{"BRINFO_skin.bmp", 4, 5}}) {
        SCOPED_TRACE(s.file);
        const gfx::Bitmap bmp = LoadSkin(s.file);
        ASSERT_GE(bmp.Width(), 13 * s.cellW);
        ASSERT_GE(bmp.Height(), s.cellH);
        std::vector<std::vector<gfx::Pixel>> cells;
        for (int c = 0; c < 13; ++c) {
            std::vector<gfx::Pixel> cell;
            int inked = 0;
            for (int y = 0; y < s.cellH; ++y)
                for (int x = 0; x < s.cellW; ++x) {
                    // Cell 2 of the first strip starts at x = 2 * 13 = 26.
                    const gfx::Pixel p = bmp.At(c * s.cellW + x, y);
                    cell.push_back(p);
                    inked += p != kMagenta;
                    EXPECT_FALSE(LooksMagentaTinted(p)) << "cell " << c << ": fringe";
                }
            if (c == 12)
                EXPECT_EQ(inked, 0) << "the space cell must be all transparent";
            else
                EXPECT_GT(inked, 0) << "cell " << c << " is empty";
            cells.push_back(cell);
        }
        // Compares each pair of the 12 inked cells once, 66 pairs in all. Cell 12 is left out, as
        // it has already been shown to be blank.
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b)
                EXPECT_NE(cells[a], cells[b]) << "cells " << a << " and " << b << " look alike";
    }
}

TEST(SkinFiles, HoverFramesAreLighterAndSwitchesLightUpWhenOn) {
    for (const Expected& e : kPictures) {
        if (e.frames == 1)
            continue;
        SCOPED_TRACE(e.file);
        const gfx::Bitmap strip = LoadSkin(e.file);
        ASSERT_FALSE(strip.Empty());
        // The frames form two halves, each starting with a plain frame followed by its brighter
        // one. With 4 frames h is 2 and the pairs are 1 over 0 and 3 over 2; with 6 frames h is 3
        // and they are 1 over 0 and 4 over 3.
        const int h = e.frames / 2;
        EXPECT_GT(Brightness(FrameOf(strip, e.frames, 1)), Brightness(FrameOf(strip, e.frames, 0)));
        EXPECT_GT(Brightness(FrameOf(strip, e.frames, h + 1)),
                  Brightness(FrameOf(strip, e.frames, h)));
        // In a strip of 6, the second half must also differ from the first, plain against plain
        // and hover against hover; otherwise the switch would look the same in both states.
        if (e.frames == 6) {
            EXPECT_NE(FrameOf(strip, 6, 3), FrameOf(strip, 6, 0)) << "the on frame looks off";
            EXPECT_NE(FrameOf(strip, 6, 4), FrameOf(strip, 6, 1));
        }
    }
}

// True when each row of the area has a single colour, judged against its leftmost pixel. Rows may
// differ from one another, so a vertical gradient passes, and such an area can be stretched
// sideways unseen. Right and bottom are exclusive.
bool RowsUniform(const gfx::Bitmap& bmp, const gfx::Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            if (bmp.At(x, y) != bmp.At(r.left, y))
                return false;
    return true;
}

// The same idea turned round: each pixel must equal the top one of its column, so the picture can
// be stretched or repeated downwards.
bool ColumnsUniform(const gfx::Bitmap& bmp) {
    for (int y = 1; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.At(x, y) != bmp.At(x, 0))
                return false;
    return true;
}

TEST(SkinFiles, StretchedPiecesLookTheSameAtAnyLength) {
    const gfx::Bitmap menu = LoadSkin("menu.bmp");
    ASSERT_GE(menu.Height(), 45);
    // The two menu rows are 20 pixels high each, at y 0 to 19 and 20 to 39, with the separator in
    // the 5 rows below. The columns left of x = 20 are not tested, so they may hold details that
    // are not stretched.
    EXPECT_TRUE(RowsUniform(menu, {20, 0, 80, 20})) << "normal middle strip";
    EXPECT_TRUE(RowsUniform(menu, {20, 20, 80, 40})) << "highlighted middle strip";
    EXPECT_TRUE(RowsUniform(menu, {21, 40, 60, 45})) << "separator";
    // Both points lie 5 pixels below the top of their row, so the same spot is compared in the two
    // states.
    EXPECT_NE(menu.At(40, 5), menu.At(40, 25)) << "the highlighted row looks like the normal one";
    for (const char* f : {"PlsLeftBar_skin.bmp", "PlsRightBar_skin.bmp", "PlsLBrdr_skin.bmp",
                          "PlsRBrdr_skin.bmp", "PlaylistScroll_skin.bmp"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(ColumnsUniform(LoadSkin(f)));
    }
}

// Wraps a path in single quotes so that the shell takes spaces and most special characters
// literally. It holds for paths without a single quote of their own.
std::string Quoted(const std::string& path) {
    std::string quoted(1, '\'');
    quoted.append(path).push_back('\'');
    return quoted;
}

TEST(SkinArtTool, WritesOnePictureByNameAsTheBuildDid) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("skinart-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string tool = Quoted(QUIB_SKINART_TOOL);
    const std::string meter = (out / "VUMM.bmp").string();
    // system() gives 0 only if the shell started the tool and the tool reported success; the later
    // comparison depends on the file written here.
    ASSERT_EQ(std::system((tool + " --picture VUMM.bmp " + Quoted(meter)).c_str()), 0);
    // Compared byte for byte with the file from the build, so drawing the picture must give the
    // same result on each run.
    EXPECT_EQ(ReadBytes(meter), ReadBytes(std::string(QUIB_SKINART_DIR) + "VUMM.bmp"));
    // An unknown name must end in a failure status and leave no output file, so that a mistyped
    // name stops a build. The tool's message is sent to /dev/null to keep it out of the test log.
    EXPECT_NE(
        std::system(
            (tool + " --picture NoSuch.bmp " + (out / "x.bmp").string() + " 2>/dev/null").c_str()),
        0);
    EXPECT_FALSE(fs::exists(out / "x.bmp"));
    fs::remove_all(out);
}

TEST(SkinFiles, ResourceArchiveCarriesTheSplashPicture) {
    // A build without the packing tool has no archive to read, so the test is skipped, not failed.
    if (!QUIB_HAVE_ARCHIVE)
        GTEST_SKIP() << "qmsh-pack is not part of this build";
    const auto bytes = ReadBytes(std::string(QUIB_PROGRAM_DIR) + "QuibShell.qmsh");
    ASSERT_GE(bytes.size(), 8u);
    ASSERT_GE(Le32(bytes, 0), 1u);
    // The first entry is read by offset: its name length at 4, the name from 8, and after the 10
    // characters of "splash.bmp" its size at 8 + 10 = 18. The length is asserted first because the
    // two offsets after it rest on it.
    const std::uint32_t nameLength = Le32(bytes, 4);
    ASSERT_EQ(nameLength, 10u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 18), "splash.bmp");
    const auto splash = ReadBytes(std::string(QUIB_SKINART_DIR) + "splash.bmp");
    // A size equal to that of the file on disk shows that the entry was made from a picture of the
    // same length; the contents are not compared.
    EXPECT_EQ(Le32(bytes, 18), splash.size());
}

} // namespace
