/*
 * Lays the pictures of a loaded skin out on one sheet, so a single image shows what was read and
 * what is missing. Cells are sorted by shown size and filled into rows from the left, and the
 * sheet is made as high as the rows need. A cell holds a label, the picture below it and, for
 * button strips, yellow ticks at the frame edges.
 */
#include "tools/skinpreview/SkinPreview.h"

#include "platform/gfx/Canvas.h"
#include "tools/skinart/Art.h"
#include "tools/skinart/PixelFont.h"

#include <algorithm>
#include <string>

namespace quib::skinpreview {

namespace {

using gfx::Bitmap;
using gfx::Rect;
using skinart::PixelFont;
using skinart::Rgb;

constexpr int kSheetW = 980;
constexpr int kMaxShownH = 96; // taller pictures (the side bars) are shown cut
constexpr int kPad = 10;

// Frames of the button strips, to mark frame edges under them.
int FramesOf(const std::string& name) {
    static const char* const six[] = {"StayonTop.bmp", "MUTEBTN_skin.bmp", "Repeat__skin.bmp",
                                      "SHUFFLE_skin.bmp", "CapRadio_skin.bmp"};
    // These names must be tested before the search below: "MUTEBTN_skin.bmp" also contains "BTN"
    // and would come out with 4 frames.
    for (const char* n : six)
        if (name == n)
            return 6;
    const bool button =
        name.find("Btn") != std::string::npos || name.find("BTN") != std::string::npos ||
        name.find("btn") != std::string::npos || name == "close.bmp" || name == "minimize.bmp" ||
        name == "PlsClose_skin.bmp" || name == "PlsMenu_skin.bmp" || name == "TCN_skin.bmp" ||
        name == "TCP_skin.bmp" || name == "PlsOpt_skin.bmp" || name == "PrevPLS_skin.bmp" ||
        name == "NextPLS_skin.bmp";
    return button ? 4 : 1;
}

struct Cell {
    std::string name;
    // Points into SkinFiles::pictures, so the skin has to outlive the cell.
    const Bitmap* bitmap;
};

} // namespace

Bitmap ContactSheet(const SkinFiles& skin) {
    std::vector<Cell> cells;
    for (const auto& [name, bitmap] : skin.pictures)
        cells.push_back({name, &bitmap});
    // The area counts the shown height: a 4 by 400 picture weighs 4 * 96 = 384. Equal areas keep
    // the order of skin.pictures.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.bitmap->Width() * std::min(a.bitmap->Height(), kMaxShownH) >
               b.bitmap->Width() * std::min(b.bitmap->Height(), kMaxShownH);
    });

    // First pass places the cells, the second draws them on a sheet of the height found.
    struct Placed {
        Cell cell;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kPad, y = kPad, rowH = 0;
    for (const Cell& c : cells) {
        const std::string label = c.name + " " + std::to_string(c.bitmap->Width()) + "X" +
                                  std::to_string(c.bitmap->Height());
        const int w = std::max(c.bitmap->Width(), PixelFont::TextWidth(label));
        // The extra 14 rows take the label, 8 above the picture, and the ticks under it.
        const int h = std::min(c.bitmap->Height(), kMaxShownH) + 14;
        // x > kPad is false just for the first cell, which therefore stays at the top even when it
        // is wider than the sheet.
        if (x + w > kSheetW - kPad && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        placed.push_back({c, x, y});
        x += w + 2 * kPad;
        rowH = std::max(rowH, h);
    }
    Bitmap sheet(kSheetW, y + rowH + kPad, Rgb(58, 60, 66));
    for (const Placed& p : placed) {
        const Bitmap& bmp = *p.cell.bitmap;
        const std::string label =
            p.cell.name + " " + std::to_string(bmp.Width()) + "X" + std::to_string(bmp.Height());
        PixelFont::Draw(sheet, p.x, p.y, label, Rgb(230, 230, 230));
        const int shownH = std::min(bmp.Height(), kMaxShownH);
        gfx::Canvas(sheet).CopyRect(Rect::FromSize(p.x, p.y + 8, bmp.Width(), shownH), bmp,
                                    {0, 0, bmp.Width(), shownH});
        const int frames = FramesOf(p.cell.name);
        // Ticks from 0 to frames inclusive also close the last frame. A strip 50 wide with 4
        // frames gets them at 0, 12, 24, 36 and 48, since the division drops the rest.
        for (int f = 0; f <= frames && frames > 1; ++f)
            skinart::VLine(sheet, p.x + f * (bmp.Width() / frames), p.y + 9 + shownH,
                           p.y + 12 + shownH, Rgb(255, 220, 0));
        if (bmp.Empty())
            PixelFont::Draw(sheet, p.x, p.y + 8, "MISSING OR EMPTY", Rgb(255, 80, 80));
    }
    return sheet;
}

} // namespace quib::skinpreview
