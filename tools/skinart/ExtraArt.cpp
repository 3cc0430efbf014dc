#include "tools/skinart/ExtraArt.h"

#include "tools/skinart/Art.h"
#include "tools/skinart/Logo.h"
#include "tools/skinart/Palette.h"
#include "tools/skinart/PixelFont.h"

#include <algorithm>

namespace quib::skinart {

namespace {

namespace pal = palette;

constexpr Pixel kMenuBack = Rgb(27, 28, 32);
constexpr Pixel kMenuHighTop = Rgb(168, 58, 54);
constexpr Pixel kMenuHighBottom = Rgb(128, 40, 38);

// The menu painter draws 20 rows of each row piece but the next entry, usually 18 pixels
// further down, covers the last two; only the last entry of a menu shows them.
constexpr int kMenuVisibleRows = 18;

void MenuRow(Bitmap& menu, int top, bool highlighted) {
    const Pixel back = highlighted ? kMenuHighTop : kMenuBack;
    for (int y = 0; y < 20; ++y) {
        const int shade = std::min(y, kMenuVisibleRows - 1);
        const Pixel middle =
            highlighted ? Mix(kMenuHighTop, kMenuHighBottom, shade, kMenuVisibleRows - 1) : back;
        HLine(menu, 20, 80, top + y, middle);
        HLine(menu, 0, 20, top + y, middle);
    }
    if (highlighted)
        FillRect(menu, {0, top, 2, top + kMenuVisibleRows}, pal::kAccentBright);
    else
        VLine(menu, 0, top, top + 20, pal::kChassisRim); // a lit edge parts the menu from a window
}

Bitmap MenuPieces() {
    Bitmap menu(80, 45, kMenuBack);
    MenuRow(menu, 0, false);
    MenuRow(menu, 20, true);
    // The separator entry is 5 rows high and the next entry covers the rest of the piece
    // from its third row on, so the groove lies in rows 1 and 2.
    HLine(menu, 0, 80, 41, Rgb(12, 12, 14));
    HLine(menu, 0, 80, 42, Rgb(52, 54, 61));
    return menu;
}

// The meter face. The plug-in squeezes its 59 columns into 43, keeping source column
// c = d * 59 / 43 for destination column d, and its needle tip runs along row 10 from
// destination column 1 (silence) to 22 (full scale); the scale marks sit on kept columns
// so that none of them is lost.
int KeptColumn(int d) {
    return d * 59 / 43;
}

// A column of the face at each kept column from `d`, so a letter keeps every stroke, and an
// empty kept column after it, so that "VU" does not squeeze into "W".
void DrawSqueezed(Bitmap& face, int d, int y, const Sprite& letter, Pixel ink) {
    for (int i = 0; i < SpriteWidth(letter); ++i)
        for (int j = 0; j < SpriteHeight(letter); ++j)
            if (letter[j][i] == '#')
                Plot(face, KeptColumn(d + i), y + j, ink);
}

// The face in the chassis's colours: a warm pale dial, graphite ink, the coral red zone.
Bitmap MeterFace() {
    constexpr int kW = 59, kH = 37;
    Bitmap face(kW, kH, pal::kGlass);
    FillRoundRect(face, {0, 0, kW, kH}, 4, pal::kChassisRim, pal::kOutline, Edge::Smooth);
    FillRoundRect(face, {1, 1, kW - 1, kH - 1}, 3, Rgb(236, 226, 218), Rgb(196, 180, 172),
                  Edge::Smooth);
    const Pixel ink = Rgb(44, 42, 48);
    const Pixel red = pal::kAccentDeep;
    constexpr int kScaleRow = 12;
    HLine(face, KeptColumn(1), KeptColumn(17), kScaleRow, ink);
    FillRect(face, {KeptColumn(17), kScaleRow - 1, KeptColumn(22) + 1, kScaleRow + 1}, red);
    for (int d : {1, 6, 11, 16, 22})
        VLine(face, KeptColumn(d), 5, kScaleRow, d >= 17 ? red : ink);
    for (int d : {3, 8, 13, 19})
        VLine(face, KeptColumn(d), 8, kScaleRow, d >= 17 ? red : ink);
    static const Sprite v = {"#.#", "#.#", "#.#", ".#.", ".#."};
    static const Sprite u = {"#.#", "#.#", "#.#", "#.#", "###"};
    DrawSqueezed(face, 33, 19, v, ink);
    DrawSqueezed(face, 37, 19, u, ink);
    FillRoundRect(face, {22, 31, 36, 45}, 7, pal::kChassisTop, pal::kChassisBottom, Edge::Smooth);
    return face;
}

Bitmap Splash() {
    constexpr int kW = 320, kH = 140;
    Bitmap splash(kW, kH, pal::kOutline);
    FillVerticalGradient(splash, {1, 1, kW - 1, kH - 1}, pal::kChassisTop, pal::kChassisBottom);
    HLine(splash, 1, kW - 1, 1, pal::kChassisRim);
    constexpr int kPitch = 5;
    DrawLogo(splash, (kW - LogoWidth(kPitch)) / 2, 18, kPitch, 4, pal::kAccent, true);
    const int tagW = PixelFont::TextWidth("MEDIA PLAYER", 2, 2);
    PixelFont::Draw(splash, (kW - tagW) / 2, 62, "MEDIA PLAYER", pal::kInk, 2, 2);
    // A spectrum along the bottom edge, falling off towards the high bands.
    for (int i = 0; i < 38; ++i) {
        const int h = std::max(3, 18 - i * i / 90 + (i * 13) % 9 - 4);
        const int left = 9 + i * 8;
        const Rect bar{left, kH - 10 - h, left + 6, kH - 10};
        FillVerticalGradient(splash, bar, pal::kAccent, Rgb(72, 30, 30));
        HLine(splash, left, left + 6, bar.top - 3, pal::kAccentBright);
    }
    PixelFont::Draw(splash, 8, 8, "LOADING...", pal::kLabel);
    return splash;
}

// The credits window's header: the chassis with the splash's dot-matrix name.
Bitmap CreditsHeader() {
    constexpr int kW = 553, kH = 97;
    Bitmap header(kW, kH, pal::kOutline);
    FillVerticalGradient(header, {0, 0, kW, kH - 1}, pal::kChassisTop, pal::kChassisBottom);
    HLine(header, 0, kW, 0, pal::kChassisRim);
    constexpr int kPitch = 5;
    const int tagW = PixelFont::TextWidth("MEDIA PLAYER", 2, 2);
    const int logoW = LogoWidth(kPitch);
    const int x = (kW - logoW - 18 - tagW) / 2;
    DrawLogo(header, x, 31, kPitch, 4, pal::kAccent, true);
    PixelFont::Draw(header, x + logoW + 18, 43, "MEDIA PLAYER", pal::kInk, 2, 2);
    return header;
}

} // namespace

void AddCreditsPicture(std::vector<Picture>& out) {
    out.push_back({"about.bmp", Place::Skin, 1, CreditsHeader()});
}

void AddMenuPicture(std::vector<Picture>& out) {
    out.push_back({"menu.bmp", Place::Skin, 1, MenuPieces()});
}

void AddMeterPictures(std::vector<Picture>& out) {
    out.push_back({"Analog.bmp", Place::Program, 1, MeterFace()});
    out.push_back({"VUMM.bmp", Place::Side, 1, MeterFace()});
}

void AddSplashPicture(std::vector<Picture>& out) {
    out.push_back({"splash.bmp", Place::Side, 1, Splash()});
}

} // namespace quib::skinart
