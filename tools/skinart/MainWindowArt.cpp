/*
 * Paints the main window's face and cuts from it the backdrops of the keys and bars that sit on
 * it. MainFace builds the empty window in layers: outline, chassis, title, glass, label, chin.
 * AddMainWindowPictures renders that face once, crops the area under each control and draws the
 * control over the crop, so its picture carries the right piece of chassis around its shape. The
 * info strip and the visualisation background start from plain glass instead. The rectangles at
 * the top tie it together: moving one shifts both the drawing on the face and the crop.
 */
#include "tools/skinart/MainWindowArt.h"

#include "tools/skinart/Art.h"
#include "tools/skinart/Icons.h"
#include "tools/skinart/Key.h"
#include "tools/skinart/Logo.h"
#include "tools/skinart/Palette.h"
#include "tools/skinart/PixelFont.h"

namespace quib::skinart {

namespace {

namespace pal = palette;

constexpr int kWidth = 291;
constexpr int kHeight = 135;

// Where the controls sit on the face, and the sizes chosen for their pictures.
constexpr Rect kInfoStrip = Rect{9, 23, 9 + 274, 23 + 13};
// Right and bottom are exclusive. This is the info strip grown by one pixel on every side, which
// leaves room for the dark edge around it.
constexpr Rect kInfoGlass = Rect{8, 22, 284, 37};
constexpr Rect kScreenGlass = Rect{91, 36, 284, 74};
constexpr Rect kVisBox = Rect{93, 36, 93 + 107, 36 + 37};
constexpr Rect kSeekBar = Rect{9, 74, 9 + 274, 74 + 6};
constexpr Rect kVolumeBar = Rect{7, 96, 7 + 100, 96 + 10};
constexpr int kBitInfoX = 210, kBitInfoY = 37;
constexpr int kKHzOffset = 45;

// One key of the window: x and y pick the piece of the face that is baked in behind it, width and
// height are those of a single frame, and body is the part of the frame the key itself covers.
struct ButtonArt {
    const char* file;
    int x, y;
    int frames;
    int width, height;
    Rect body; // inside the frame
    KeyContent content;
};

std::vector<ButtonArt> MainButtons() {
    using namespace icons;
    // Fifteen columns in a 16-wide frame: the spare column shows the chassis and parts the keys at
    // x 237, 253 and 269, whose frames touch.
    const Rect title{0, 0, 15, 13};
    // clang-format off
    return {
        {"MENUBTN_skin.bmp",      7,   5,  4, 16, 13, title,          {{&Menu()}, {}, "", false, 3}},
        {"minimize.bmp",          237, 5,  4, 16, 13, title,          {{&Minimise()}, {}, "", false, 3}},
        {"StayonTop.bmp",         253, 5,  6, 16, 13, title,          {{&Pin()}, {&PinDown()}, "", false, 3}},
        {"close.bmp",             269, 5,  4, 16, 13, title,          {{&Close()}, {}, "", false, 3}},
        {"SleepBTN_skin.bmp",     13,  40, 4, 76, 12, {0, 0, 76, 11}, {{&Moon()}, {}, "SLEEP", false, 3}},
        {"Repeat__skin.bmp",      12,  53, 6, 20, 13, {1, 1, 18, 13}, {{&Repeat()}, {}, "", true, 3}},
        {"SHUFFLE_skin.bmp",      32,  53, 6, 25, 13, {0, 1, 23, 13}, {{&Shuffle()}, {}, "", true, 3}},
        {"CapRadio_skin.bmp",     57,  54, 6, 32, 12, {0, 0, 32, 12}, {{}, {}, "RADIO", true, 3}},
        {"MUTEBTN_skin.bmp",      5,   82, 6, 20, 14, {2, 2, 20, 14}, {{&Speaker()}, {&SpeakerMuted()}, "", true, 3}},
        {"STOPBTN_skin.bmp",      90,  83, 4, 16, 13, {0, 1, 15, 13}, {{&Stop()}, {}, "", false, 3}},
        {"PREVBTN_skin.bmp",      106, 83, 4, 19, 13, {0, 1, 18, 13}, {{&Previous()}, {}, "", false, 3}},
        {"PlayPauseBtn_skin.bmp", 125, 83, 4, 45, 13, {0, 1, 44, 13}, {{&Play(), &Pause()}, {}, "", false, 3}},
        {"NEXTBTN_skin.bmp",      170, 83, 4, 20, 13, {0, 1, 19, 13}, {{&Next()}, {}, "", false, 3}},
        {"OPENBTN_skin.bmp",      190, 84, 4, 44, 12, {0, 0, 43, 12}, {{&Eject()}, {}, "OPEN", false, 3}},
        {"EQBTN_skin.bmp",        234, 83, 4, 50, 13, {0, 1, 50, 13}, {{&Lists()}, {}, "LIST", false, 3}},
    };
    // clang-format on
}

// Both panes are laid down in the edge colour first and then filled one pixel smaller. The fills
// do run over the info glass's bottom edge and the screen's top edge, so the two panes open into
// each other on row 36, where they overlap.
void DrawGlass(Bitmap& face) {
    FillRect(face, kInfoGlass, pal::kGlassEdge);
    FillRect(face, kScreenGlass, pal::kGlassEdge);
    FillRect(face,
             {kInfoGlass.left + 1, kInfoGlass.top + 1, kInfoGlass.right - 1, kInfoGlass.bottom},
             pal::kGlass);
    FillRect(
        face,
        {kScreenGlass.left + 1, kScreenGlass.top, kScreenGlass.right - 1, kScreenGlass.bottom - 1},
        pal::kGlass);
    // A lit lower rim sets the glass into the chassis.
    HLine(face, kInfoGlass.left, kScreenGlass.left, kInfoGlass.bottom, pal::kGrooveLight);
    HLine(face, kScreenGlass.left, kScreenGlass.right, kScreenGlass.bottom, pal::kGrooveLight);
    VLine(face, kScreenGlass.left - 1, kInfoGlass.bottom, kScreenGlass.bottom, pal::kGroove);
    VLine(face, kVisBox.right + 1, kVisBox.top + 2, kVisBox.bottom - 2, pal::kGlassGrid);
    PixelFont::Draw(face, kBitInfoX, kBitInfoY + 9, "KBPS", pal::kEngraved);
    PixelFont::Draw(face, kBitInfoX + kKHzOffset, kBitInfoY + 9, "KHZ", pal::kEngraved);
}

// The bottom of the face: the name and a speaker grille.
void DrawChin(Bitmap& face) {
    // Lit like the accents above it, so the chin does not look like a dead display.
    DrawLogo(face, 14, 111, 3, 2, Mix(pal::kAccent, pal::kChassisBottom, 1, 7), false);
    // Odd rows are shifted right by one pixel and leave out their last hole, which would start at
    // x 280, past the even rows' last one at 150 + 3 * 43 = 279.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 44; ++col) {
            const int hx = 150 + 3 * col + (row % 2) * 1, hy = 110 + 3 * row;
            if (col == 43 && row % 2 == 1)
                continue;
            Plot(face, hx, hy, pal::kOutline);
            Plot(face, hx + 1, hy, pal::kGroove);
            Plot(face, hx, hy + 1, Mix(pal::kChassisBottom, pal::kGrooveLight, 1, 2));
        }
}

} // namespace

Bitmap MainFace() {
    Bitmap face(kWidth, kHeight, pal::kKey);
    // The key colour remains only in the corners outside this outline. The edge is hard because a
    // blended pixel would no longer equal the key colour and would show as a tinted fringe.
    FillRoundRect(face, {0, 0, kWidth, kHeight}, 8, pal::kOutline, pal::kOutline, Edge::Hard);
    FillRoundRect(face, {1, 1, kWidth - 1, kHeight - 1}, 7, pal::kChassisTop, pal::kChassisBottom,
                  Edge::Smooth);
    HLine(face, 7, kWidth - 7, 1, pal::kChassisRim);
    PixelFont::Draw(face, 30, 9, "QUIB", pal::kAccent);
    // "QUIB" takes 4 + 3 + 3 + 3 columns and three gaps, 16 pixels, so this text starts at x 50.
    PixelFont::Draw(face, 30 + PixelFont::TextWidth("QUIB") + 4, 9, "MEDIA PLAYER", pal::kEngraved);
    DrawGlass(face);
    PixelFont::Draw(face, 29, 88, "VOLUME", pal::kEngraved);
    DrawChin(face);
    return face;
}

namespace {

// The info line's glass; its last row parts it from the screen below, where they meet.
Bitmap InfoStrip() {
    Bitmap strip(kInfoStrip.Width(), kInfoStrip.Height(), pal::kGlass);
    // In the strip's own coordinates the line starts at 91 + 1 - 9 = 83, where the screen's inner
    // glass begins, and lies on window row 35, right above the screen.
    HLine(strip, kScreenGlass.left + 1 - kInfoStrip.left, strip.Width(), strip.Height() - 1,
          pal::kGlassGrid);
    return strip;
}

Bitmap VisBackground() {
    Bitmap vis(kVisBox.Width(), kVisBox.Height(), pal::kGlass);
    for (int y = 1; y < vis.Height(); y += 4)
        for (int x = 3; x < vis.Width(); x += 4)
            Plot(vis, x, y, pal::kGlassGrid);
    return vis;
}

// The seek bar: a rounded groove, and the same groove filled.
Bitmap SeekBar(const Bitmap& face, bool filled) {
    // The crop keeps the chassis visible around the rounded ends. The groove starts on row 1
    // because row 0 is window row 74, which carries the lit rim under the screen.
    Bitmap bar = Crop(face, kSeekBar);
    const Rect groove{0, 1, bar.Width(), bar.Height() - 1};
    if (!filled) {
        FillRoundRect(bar, groove, 2, pal::kGroove, pal::kGroove, Edge::Smooth);
        HLine(bar, 2, bar.Width() - 2, groove.bottom - 1, Rgb(28, 29, 33));
        return bar;
    }
    FillRoundRect(bar, groove, 2, pal::kAccentBright, pal::kAccentDeep, Edge::Smooth);
    return bar;
}

// The volume bar: a ramp of segments rising to the right; the filled picture lights them.
Bitmap VolumeBar(const Bitmap& face, bool filled) {
    Bitmap bar = Crop(face, kVolumeBar);
    const int w = bar.Width(), h = bar.Height();
    // Three drawn columns and one gap make a segment, so 100 pixels hold 25 of them, numbered 0 to
    // 24. With h = 10 the integer division gives height 3 for segment 0, 3 + 60 / 24 = 5 for
    // segment 12 and 8 for segment 24.
    for (int x = 0; x < w; ++x) {
        if (x % 4 == 3)
            continue;
        const int segment = x / 4;
        // The tallest column stops two rows short of the top, clear of the buttons above.
        const int height = 3 + segment * (h - 5) / 24;
        const Pixel lit = Mix(pal::kAccentDeep, pal::kAccentBright, segment, 24);
        // Both pictures share this outline and differ only in colour, so a part of the filled one
        // fits exactly over the same part of the empty one.
        for (int y = h - height; y < h; ++y)
            Plot(bar, x, y, filled ? (y == h - height ? Lighten(lit, 24) : lit) : pal::kGroove);
    }
    return bar;
}

} // namespace

void AddMainWindowPictures(std::vector<Picture>& out) {
    // Must be finished before the first crop and stay unpainted afterwards, since a control drawn
    // on it would turn up in the backdrop of others. That is why main.bmp gets a clone and the
    // face itself is kept.
    const Bitmap face = MainFace();
    out.push_back({"main.bmp", Place::Skin, 1, face.Clone()});
    for (const ButtonArt& b : MainButtons()) {
        const Bitmap under = Crop(face, Rect::FromSize(b.x, b.y, b.width, b.height));
        out.push_back(
            {b.file, Place::Skin, b.frames, KeyStrip(under, b.body, b.content, b.frames)});
        out.push_back({PressedName(b.file), Place::Skin, 2,
                       PressedStrip(under, b.body, b.content, b.frames)});
    }
    out.push_back({"Infobar_skin.bmp", Place::Skin, 1, InfoStrip()});
    out.push_back({"Spectrum.bmp", Place::Skin, 1, VisBackground()});
    out.push_back({"SeekBar_skin.bmp", Place::Skin, 1, SeekBar(face, false)});
    out.push_back({"SeekBar_sel.bmp", Place::Skin, 1, SeekBar(face, true)});
    out.push_back({"Volumebar_skin.bmp", Place::Skin, 1, VolumeBar(face, false)});
    out.push_back({"Volumebar_sel.bmp", Place::Skin, 1, VolumeBar(face, true)});
}

} // namespace quib::skinart
