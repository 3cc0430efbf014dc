// What the default skin's pictures must give a reader: labels that stand out from what lies
// around them, a pressed look for every key, and no text in the pieces that are stretched.
#include "tests/skinart/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace skintest;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as the usual contrast ratio defines it.
double Luminance(gfx::Pixel p) {
    return 0.2126 * Linear((p >> 16) & 0xFF) + 0.7152 * Linear((p >> 8) & 0xFF) +
           0.0722 * Linear(p & 0xFF);
}

// Within `box`, the label's ink is its brightest pixel; everything darker than halfway to it
// is the ground around the letters, taken at its brightest so that no part of it is spared.
double LabelContrast(const gfx::Bitmap& picture, const gfx::Rect& box) {
    double darkest = 1, brightest = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            darkest = std::min(darkest, Luminance(picture.At(x, y)));
            brightest = std::max(brightest, Luminance(picture.At(x, y)));
        }
    const double half = (darkest + brightest) / 2;
    double ground = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (const double l = Luminance(picture.At(x, y)); l < half)
                ground = std::max(ground, l);
    return (brightest + 0.05) / (ground + 0.05);
}

struct Label {
    const char* text;
    const char* file;
    int frames;
    gfx::Rect box; // the letters and a pixel around them, in the frame
};

TEST(SkinLegibility, EveryLabelHasAContrastOfAtLeastFourAndAHalfToOne) {
    const Label labels[] = {
        {"MEDIA PLAYER", "main.bmp", 1, {48, 8, 99, 15}},
        {"KBPS", "main.bmp", 1, {209, 45, 226, 52}},
        {"KHZ", "main.bmp", 1, {254, 45, 267, 52}},
        {"VOLUME", "main.bmp", 1, {28, 87, 57, 94}},
        {"PLAYLIST", "PlsTopDock_skin.bmp", 1, {225, 6, 257, 13}},
        {"QUICK SEARCH", "QuickSearchBtn_skin.bmp", 4, {14, 2, 80, 10}},
        {"QUIB logo", "main.bmp", 1, {13, 110, 86, 130}},
    };
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text);
        const gfx::Bitmap picture = FrameOf(LoadSkin(label.file), label.frames, 0);
        ASSERT_GE(picture.Width(), label.box.right);
        ASSERT_GE(picture.Height(), label.box.bottom);
        const double contrast = LabelContrast(picture, label.box);
        if (std::string(label.text) == "QUIB logo")
            EXPECT_GE(contrast, 3.0); // a lit display, not text to read
        else
            EXPECT_GE(contrast, 4.5);
    }
}

TEST(SkinLegibility, EveryKeyHasADarkerPressedLookBesideItsStrip) {
    const struct {
        const char* file;
        int frames;
    } keys[] = {
        {"PlayPauseBtn_skin.bmp", 4}, {"STOPBTN_skin.bmp", 4},   {"PREVBTN_skin.bmp", 4},
        {"NEXTBTN_skin.bmp", 4},      {"OPENBTN_skin.bmp", 4},   {"EQBTN_skin.bmp", 4},
        {"MENUBTN_skin.bmp", 4},      {"close.bmp", 4},          {"minimize.bmp", 4},
        {"Repeat__skin.bmp", 6},      {"SHUFFLE_skin.bmp", 6},   {"MUTEBTN_skin.bmp", 6},
        {"AddBtn_skin.bmp", 4},       {"DelBtn_skin.bmp", 4},    {"PlsClose_skin.bmp", 4},
        {"TCN_skin.bmp", 4},          {"plsmanbtn_skin.bmp", 4}, {"PrevPLS_skin.bmp", 4},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.file);
        const gfx::Bitmap strip = LoadSkin(key.file);
        std::string pressedName = key.file;
        pressedName.insert(pressedName.size() - 4, "_pressed");
        const gfx::Bitmap pressed = LoadSkin(pressedName);
        const int frameWidth = strip.Width() / key.frames;
        ASSERT_EQ(pressed.Width(), 2 * frameWidth);
        ASSERT_EQ(pressed.Height(), strip.Height());
        EXPECT_LT(Brightness(FrameOf(pressed, 2, 0)), Brightness(FrameOf(strip, key.frames, 0)));
        const int onFrame = key.frames / 2;
        EXPECT_LT(Brightness(FrameOf(pressed, 2, 1)),
                  Brightness(FrameOf(strip, key.frames, onFrame)));
        if (key.frames == 6) {
            EXPECT_NE(FrameOf(pressed, 2, 0), FrameOf(pressed, 2, 1)) << "pressed on looks off";
        }
    }
}

// The bottom panel is stretched to the window's width while the buttons on it stay where
// they are: anything drawn in it would slide under them.
TEST(SkinLegibility, TheStretchedBottomPanelCarriesNoText) {
    const gfx::Bitmap panel = LoadSkin("BottomPanel_skin.bmp");
    for (int y = 0; y < panel.Height(); ++y)
        for (int x = 5; x < panel.Width() - 5; ++x)
            ASSERT_EQ(panel.At(x, y), panel.At(4, y)) << x << "," << y;
}

} // namespace
