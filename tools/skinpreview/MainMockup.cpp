/*
 * Composes a picture of the 291 by 135 main window from the skin's pictures, in a normal or an
 * active state. MainMockup lays down the face, then the buttons, the two bars and the displays, so
 * later parts paint over earlier ones. Last, the window is set on the desktop background, and the
 * places where the face has its key colour are cut out.
 */
#include "tools/skinpreview/PreviewDraw.h"
#include "tools/skinpreview/SkinPreview.h"

#include "platform/gfx/Canvas.h"
#include "tools/skinart/PixelFont.h"

#include <algorithm>

namespace quib::skinpreview {

namespace {

using gfx::Bitmap;
using gfx::Rect;
using skinart::PixelFont;
using skinart::Rgb;

// Needs a box of at least 107 by 37: 27 bars at a pitch of 4, each 3 wide, end at column 4 * 26 +
// 3 = 107.
void Spectrum(Bitmap& box) {
    // Bars and peaks the way the spectrum plug-in draws them, from a made-up spectrum.
    for (int i = 0; i < 27; ++i) {
        // The modulo scatters the heights and "- i" lets them fall to the right. For i = 0, v is
        // 37, so the bar starts at row 15 and the peak lies at row 11.
        const int v = 20 + (i * 53 + 17) % 61 - i;
        const int bar = (37 - v) / 2 + 15;
        const int peak = std::max((37 - v - 8) / 2 + 15, 0);
        skinart::HLine(box, 4 * i, 4 * i + 3, peak, Rgb(253, 0, 0));
        skinart::FillRect(box, {4 * i, bar, 4 * i + 3, 37}, Rgb(255, 255, 255));
    }
}

void LevelMeter(Bitmap& box, const Bitmap& face) {
    gfx::Canvas canvas(box);
    // In a box 107 wide the face is scaled into columns 32 up to 75.
    canvas.CopyRect({32, 0, box.Width() - 32, box.Height()}, face,
                    {0, 0, face.Width(), face.Height()});
    canvas.SetPenColor(0);
    canvas.MoveTo(box.Width() / 2, box.Height());
    canvas.LineTo(43, 9); // the needle at half scale
}

void DrawButtons(Bitmap& win, const SkinFiles& skin, bool active) {
    struct Button {
        const char* file;
        int x, y, frames;
        int activeFrame; // hover for push buttons, "on" for switches
    };
    // The title buttons stand right to left from the close button, each by its own width.
    const int pinX = 291 - 22 - skin.Get("StayonTop.bmp").Width() / 6;
    // With frames 16 and 15 wide the pin stands at 253 and the minimize button at 238.
    const int minX = pinX - skin.Get("minimize.bmp").Width() / 4;
    const Button buttons[] = {
        {"close.bmp", 291 - 22, 5, 4, 1},    {"StayonTop.bmp", pinX, 5, 6, 3},
        {"minimize.bmp", minX, 5, 4, 0},     {"PlayPauseBtn_skin.bmp", 125, 83, 4, 1},
        {"PREVBTN_skin.bmp", 106, 83, 4, 0}, {"NEXTBTN_skin.bmp", 170, 83, 4, 0},
        {"EQBTN_skin.bmp", 234, 83, 4, 0},   {"MUTEBTN_skin.bmp", 5, 82, 6, 4},
        {"MENUBTN_skin.bmp", 7, 5, 4, 1},    {"Repeat__skin.bmp", 12, 53, 6, 3},
        {"SHUFFLE_skin.bmp", 32, 53, 6, 4},  {"CapRadio_skin.bmp", 57, 54, 6, 3},
        {"SleepBTN_skin.bmp", 13, 40, 4, 1}, {"OPENBTN_skin.bmp", 190, 84, 4, 1},
        {"STOPBTN_skin.bmp", 90, 83, 4, 1},
    };
    for (const Button& b : buttons) {
        const Bitmap& strip = skin.Get(b.file);
        // An empty strip has no frame to cut, so its button is left out.
        if (!strip.Empty())
            Place(win, b.x, b.y, Frame(strip, b.frames, active ? b.activeFrame : 0));
    }
}

// A bar shows its background and, over it, the left `fill` columns of its selected picture.
void DrawBar(Bitmap& win, const SkinFiles& skin, const char* skinFile, const char* selFile, int x,
             int y, int fill) {
    const Bitmap& sel = skin.Get(selFile);
    Place(win, x, y, skin.Get(skinFile));
    Place(win, x, y, skinart::Crop(sel, {0, 0, std::min(fill, sel.Width()), sel.Height()}));
}

void DrawDisplays(Bitmap& win, const SkinFiles& skin, bool active) {
    // The text goes on a clone because the skin's own picture must stay as loaded for the other
    // previews.
    Bitmap infoBar = skin.Get("Infobar_skin.bmp").Clone();
    PixelFont::Draw(infoBar, active ? 4 : 40, 4,
                    active ? "ARTIST - A SONG WITH A LONG TITLE  (3:41)" : "QUIB - MEDIA PLAYER",
                    Rgb(255, 255, 255));
    Place(win, 9, 23, infoBar);

    Bitmap vis = skin.Get("Spectrum.bmp").Clone();
    // A smaller picture is shown as it is, since the spectrum bars need this size.
    if (vis.Width() >= 107 && vis.Height() >= 37) {
        if (active && !skin.Get("VUMM.bmp").Empty())
            LevelMeter(vis, skin.Get("VUMM.bmp"));
        else
            Spectrum(vis);
    }
    Place(win, 93, 36, vis);

    // The time box restores the face under it before drawing, and moves left for "-".
    const int timeX = active ? 202 : 214;
    Place(win, timeX, 57, skinart::Crop(skin.Get("main.bmp"), Rect::FromSize(timeX, 57, 169, 15)));
    GlyphText(win, timeX, 57, active ? "-01:48" : "03:25", skin.Get("Time_skin.bmp"),
              "0123456789:- ", 13, 8);
    const Bitmap& bits = skin.Get("BRINFO_skin.bmp");
    GlyphText(win, 210, 37, active ? "1411" : "128", bits, "0123456789:M ", 4, 5);
    GlyphText(win, 255, 37, active ? "48" : "44", bits, "0123456789:M ", 4, 5);
}

} // namespace

Bitmap MainMockup(const SkinFiles& skin, bool active) {
    const Bitmap& face = skin.Get("main.bmp");
    Bitmap win(291, 135, kMagenta);
    Place(win, 0, 0, face);
    DrawButtons(win, skin, active);
    const int seekW = skin.Get("SeekBar_skin.bmp").Width();
    DrawBar(win, skin, "SeekBar_skin.bmp", "SeekBar_sel.bmp", 9, 74,
            active ? seekW * 2 / 3 : seekW / 4);
    DrawBar(win, skin, "Volumebar_skin.bmp", "Volumebar_sel.bmp", 7, 96, active ? 100 : 70);
    DrawDisplays(win, skin, active);

    Bitmap out = OnDesktop(win);
    // At(0, 0) needs a pixel to read, hence the test. The cut looks at the face and not at win, so
    // the buttons have no say in the shape; 10, 10 is the margin OnDesktop adds.
    if (!face.Empty())
        KeyCut(out, face, 10, 10, {0, 0, 291, 135}, face.At(0, 0));
    return out;
}

} // namespace quib::skinpreview
