/*
 * Reads a skin from disk and composes mock-ups of the main window, the playlist and the menu from
 * its pictures. LoadSkin fills SkinFiles, with a problem line and an empty bitmap for an expected
 * picture that is missing or cannot be decoded, so the drawing code can ask Get for a name without
 * handling errors. The mock-ups paint back to front onto a bitmap of the window, using the helpers
 * at the top. OnDesktop then adds a margin, and for the two windows KeyCut paints the see-through
 * parts in the desktop colour.
 */
#include "tools/skinpreview/SkinPreview.h"

#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Canvas.h"
#include "tools/skinart/Art.h"
#include "tools/skinart/PixelFont.h"

#include <filesystem>
#include <string>

namespace quib::skinpreview {

namespace {

namespace fs = std::filesystem;
using gfx::Bitmap;
using gfx::Rect;
using skinart::PixelFont;
using skinart::Rgb;

// Colour skipped when glyphs are copied, and also the ground of the main window, where it shows up
// whatever the face does not cover.
constexpr gfx::Pixel kMagenta = Rgb(255, 0, 255);
constexpr gfx::Pixel kDesktop = Rgb(86, 104, 122);

// Names LoadSkin checks for once the skin folder is read. Analog.bmp, splash.bmp and VUMM.bmp are
// not listed, so their absence brings no message.
const char* const kExpected[] = {
    "main.bmp",
    "Infobar_skin.bmp",
    "close.bmp",
    "StayonTop.bmp",
    "minimize.bmp",
    "PlayPauseBtn_skin.bmp",
    "PREVBTN_skin.bmp",
    "NEXTBTN_skin.bmp",
    "EQBTN_skin.bmp",
    "MUTEBTN_skin.bmp",
    "MENUBTN_skin.bmp",
    "Repeat__skin.bmp",
    "SHUFFLE_skin.bmp",
    "CapRadio_skin.bmp",
    "SleepBTN_skin.bmp",
    "Volumebar_skin.bmp",
    "Volumebar_sel.bmp",
    "SeekBar_skin.bmp",
    "SeekBar_sel.bmp",
    "Spectrum.bmp",
    "OPENBTN_skin.bmp",
    "STOPBTN_skin.bmp",
    "BRINFO_skin.bmp",
    "Time_skin.bmp",
    "menu.bmp",
    "PlsTopDock_skin.bmp",
    "PlsClose_skin.bmp",
    "PlsMenu_skin.bmp",
    "PlsLeftBar_skin.bmp",
    "PlsRightBar_skin.bmp",
    "TabCtrl_skin.bmp",
    "TCN_skin.bmp",
    "TCP_skin.bmp",
    "TopPanel_skin.bmp",
    "PlsBottomBar_skin.bmp",
    "BottomPanel_skin.bmp",
    "switch_on.bmp",
    "ActiveTab_skin.bmp",
    "CustomTab_skin.bmp",
    "PlaylistScroll_down.bmp",
    "PlaylistScroll_up.bmp",
    "PlaylistScroll_skin.bmp",
    "PlaylistScroll_thumb.bmp",
    "PlsLBrdr_skin.bmp",
    "PlsRBrdr_skin.bmp",
    "DelBtn_skin.bmp",
    "MiscBtn_skin.bmp",
    "AddBtn_skin.bmp",
    "SortBtn_skin.bmp",
    "plsmanbtn_skin.bmp",
    "PlsOpt_skin.bmp",
    "PrevPLS_skin.bmp",
    "NextPLS_skin.bmp",
    "QuickSearchBtn_skin.bmp",
};

// Stores the picture under its bare file name, so a later file of the same name from another
// folder replaces it. A BmpError becomes a problem line and an empty bitmap; other exceptions go
// on to the caller.
void Load(SkinFiles& skin, const fs::path& path) {
    const std::string name = path.filename().string();
    try {
        skin.pictures[name] = gfx::ReadBmpFile(path.string());
    } catch (const gfx::BmpError& e) {
        skin.problems.push_back(name + ": " + e.what());
        skin.pictures[name] = Bitmap();
    }
}

// A button strip's frame `index`, frame width = strip width div frame count.
Bitmap Frame(const Bitmap& strip, int frames, int index) {
    // Columns left over by the division are not used: in a strip 50 wide with 4 frames, w is 12
    // and frame 3 covers columns 36 up to 48. frames must not be 0.
    const int w = strip.Width() / frames;
    return skinart::Crop(strip, Rect::FromSize(index * w, 0, w, strip.Height()));
}

void Place(Bitmap& target, int x, int y, const Bitmap& src) {
    gfx::Canvas(target).Draw(x, y, src);
}

void Stretch(Bitmap& target, const Rect& dest, const Bitmap& src) {
    gfx::Canvas(target).CopyRect(dest, src, {0, 0, src.Width(), src.Height()});
}

// Glyph text from a strip of cells, the way the time and bit-rate displays draw it.
void GlyphText(Bitmap& target, int x, int y, const std::string& text, const Bitmap& strip,
               const std::string& cells, int cellW, int cellH) {
    gfx::Canvas canvas(target);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character's place in cells picks its column in the strip, so text must keep to the
        // characters of cells. In "0123456789:- " the '-' has index 11, which at 13 wide starts at
        // column 143.
        const auto cell = static_cast<int>(cells.find(text[i]));
        canvas.CopyRectTransparent(Rect::FromSize(x + cellW * static_cast<int>(i), y, cellW, cellH),
                                   strip, Rect::FromSize(cellW * cell, 0, cellW, cellH),
                                   gfx::ToColor(kMagenta));
    }
}

void Spectrum(Bitmap& box) {
    // Bars and peaks the way the spectrum plug-in draws them, from a made-up spectrum.
    for (int i = 0; i < 27; ++i) {
        const int v = 20 + (i * 53 + 17) % 61 - i;
        const int bar = (37 - v) / 2 + 15;
        // Lies about 4 rows above the bar. For i = 3, v is 20 + 54 - 3 = 71 and the row would be
        // -6, so it is held at the top.
        const int peak = std::max((37 - v - 8) / 2 + 15, 0);
        skinart::HLine(box, 4 * i, 4 * i + 3, peak, Rgb(253, 0, 0));
        skinart::FillRect(box, {4 * i, bar, 4 * i + 3, 37}, Rgb(255, 255, 255));
    }
}

// The caller checks that the box is at least 107 wide, as 32 columns stay free on both sides. The
// needle runs from the middle of the bottom edge to a fixed point and must be drawn after the
// face.
void LevelMeter(Bitmap& box, const Bitmap& face) {
    gfx::Canvas canvas(box);
    canvas.CopyRect({32, 0, box.Width() - 32, box.Height()}, face,
                    {0, 0, face.Width(), face.Height()});
    canvas.SetPenColor(0);
    canvas.MoveTo(box.Width() / 2, box.Height());
    canvas.LineTo(43, 9); // the needle at half scale
}

// band is in window coordinates, and ox, oy is where the window lies in out. The colour must match
// exactly. Contains lets band be larger than the window, as when a face is smaller than 291 by
// 135.
void KeyCut(Bitmap& out, const Bitmap& window, int ox, int oy, const Rect& band, gfx::Pixel key) {
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            if (window.Contains(x, y) && window.At(x, y) == key)
                out.Set(ox + x, oy + y, kDesktop);
}

} // namespace

const Bitmap& SkinFiles::Get(const std::string& name) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Bitmap empty;
    const auto it = pictures.find(name);
    return it == pictures.end() ? empty : it->second;
}

SkinFiles LoadSkin(const std::string& programDir, const std::string& sideDir) {
    SkinFiles skin;
    const fs::path skinDir = fs::path(programDir) / "Skins" / "MainSkin";
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; its message is added below, and the expected pictures are then listed as missing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(skinDir, ec))
        if (entry.path().extension() == ".bmp")
            Load(skin, entry.path());
    if (ec)
        skin.problems.push_back(skinDir.string() + ": " + ec.message());
    // Must run after the folder is read. A picture that failed to decode is already in the map as
    // an empty bitmap, so it is not reported a second time.
    for (const char* name : kExpected)
        if (!skin.pictures.count(name)) {
            skin.problems.push_back(std::string(name) + ": missing");
            skin.pictures[name] = Bitmap();
        }
    // Optional pictures from outside the skin folder, loaded last, so they win over one of the
    // same name in it.
    for (const fs::path& extra : {fs::path(programDir) / "Analog.bmp",
                                  fs::path(sideDir) / "splash.bmp", fs::path(sideDir) / "VUMM.bmp"})
        if (fs::exists(extra))
            Load(skin, extra);
    return skin;
}

// The window ends up 10 pixels in from the left and top, and callers pass the same 10, 10 to
// KeyCut, so both must change together. A 291 by 135 window gives 311 by 155.
Bitmap OnDesktop(const Bitmap& window) {
    constexpr int kMargin = 10;
    Bitmap out(window.Width() + 2 * kMargin, window.Height() + 2 * kMargin, kDesktop);
    Place(out, kMargin, kMargin, window);
    return out;
}

Bitmap MainMockup(const SkinFiles& skin, bool active) {
    const Bitmap& face = skin.Get("main.bmp");
    Bitmap win(291, 135, kMagenta);
    Place(win, 0, 0, face);

    struct Button {
        const char* file;
        int x, y, frames;
        // Frame shown in the active view; the normal view uses frame 0. A 0 here leaves the button
        // looking the same in both.
        int activeFrame;
    };
    const int pinW = skin.Get("StayonTop.bmp").Width() / 6;
    const int minW = skin.Get("minimize.bmp").Width() / 4;
    const Button buttons[] = {
        {"close.bmp", 291 - 22, 5, 4, 1},
        {"StayonTop.bmp", 291 - 22 - pinW, 5, 6, 3},
        {"minimize.bmp", 291 - 22 - pinW - minW, 5, 4, 0},
        {"PlayPauseBtn_skin.bmp", 125, 83, 4, 1},
        {"PREVBTN_skin.bmp", 106, 83, 4, 0},
        {"NEXTBTN_skin.bmp", 170, 83, 4, 0},
        {"EQBTN_skin.bmp", 234, 83, 4, 0},
        {"MUTEBTN_skin.bmp", 5, 82, 6, 4},
        {"MENUBTN_skin.bmp", 7, 5, 4, 1},
        {"Repeat__skin.bmp", 12, 53, 6, 3},
        {"SHUFFLE_skin.bmp", 32, 53, 6, 4},
        {"CapRadio_skin.bmp", 57, 54, 6, 3},
        {"SleepBTN_skin.bmp", 13, 40, 4, 1},
        {"OPENBTN_skin.bmp", 190, 84, 4, 1},
        {"STOPBTN_skin.bmp", 90, 83, 4, 1},
    };
    for (const Button& b : buttons) {
        const Bitmap& strip = skin.Get(b.file);
        if (!strip.Empty())
            Place(win, b.x, b.y, Frame(strip, b.frames, active ? b.activeFrame : 0));
    }

    const Bitmap& info = skin.Get("Infobar_skin.bmp");
    Bitmap infoBar = info.Clone();
    PixelFont::Draw(infoBar, active ? 4 : 40, 4,
                    active ? "ARTIST - A SONG WITH A LONG TITLE  (3:41)" : "QUIB - MEDIA PLAYER",
                    Rgb(255, 255, 255));
    Place(win, 9, 23, infoBar);

    // Background first, then the left columns of the selected picture over it. The min keeps the
    // crop inside the picture: a fill of 100 on one 80 wide gives 80.
    auto bar = [&](const char* skinFile, const char* selFile, int x, int y, int fill) {
        const Bitmap& back = skin.Get(skinFile);
        const Bitmap& sel = skin.Get(selFile);
        Place(win, x, y, back);
        Place(win, x, y, skinart::Crop(sel, {0, 0, std::min(fill, sel.Width()), sel.Height()}));
    };
    const int seekW = skin.Get("SeekBar_skin.bmp").Width();
    bar("SeekBar_skin.bmp", "SeekBar_sel.bmp", 9, 74, active ? seekW * 2 / 3 : seekW / 4);
    bar("Volumebar_skin.bmp", "Volumebar_sel.bmp", 7, 96, active ? 100 : 70);

    Bitmap vis = skin.Get("Spectrum.bmp").Clone();
    if (vis.Width() >= 107 && vis.Height() >= 37) {
        // The meter needs its face picture; without it the active view falls back to the spectrum.
        if (active && !skin.Get("VUMM.bmp").Empty())
            LevelMeter(vis, skin.Get("VUMM.bmp"));
        else
            Spectrum(vis);
    }
    Place(win, 93, 36, vis);

    const Bitmap& time = skin.Get("Time_skin.bmp");
    // The sign adds a sixth cell of 13, so the text starts 12 further left and ends at almost the
    // same column, 280 against 279.
    const int timeX = active ? 202 : 214;
    // Puts the bare face back before the glyphs, whose magenta parts are not copied.
    Place(win, timeX, 57, skinart::Crop(face, Rect::FromSize(timeX, 57, 169, 15)));
    GlyphText(win, timeX, 57, active ? "-01:48" : "03:25", time, "0123456789:- ", 13, 8);
    const Bitmap& bits = skin.Get("BRINFO_skin.bmp");
    GlyphText(win, 210, 37, active ? "1411" : "128", bits, "0123456789:M ", 4, 5);
    GlyphText(win, 255, 37, active ? "48" : "44", bits, "0123456789:M ", 4, 5);

    Bitmap out = OnDesktop(win);
    // The key is the face's top left pixel. It is looked for in the face and not in win, so what
    // was drawn on top does not change the window's shape.
    if (!face.Empty())
        KeyCut(out, face, 10, 10, {0, 0, 291, 135}, face.At(0, 0));
    return out;
}

Bitmap PlaylistMockup(const SkinFiles& skin, bool active) {
    constexpr int W = 451, H = 562;
    Bitmap win(W, H, Rgb(212, 208, 200));
    const Bitmap& dock = skin.Get("PlsTopDock_skin.bmp");
    const int dockH = dock.Height();
    const int hover = active ? 1 : 0;
    Place(win, 0, 0, dock);
    auto button = [&](const char* file, int x, int y, int frame) {
        const Bitmap& strip = skin.Get(file);
        if (!strip.Empty())
            Place(win, x, y, Frame(strip, 4, frame));
    };
    auto width = [&](const char* file) { return skin.Get(file).Width() / 4; };
    button("PlsClose_skin.bmp", W - 21, 4, hover);
    button("PlsMenu_skin.bmp", 7, 4, 0);
    Stretch(win, Rect::FromSize(0, dockH, 4, H - dockH), skin.Get("PlsLeftBar_skin.bmp"));
    Stretch(win, Rect::FromSize(W - 4, dockH, 4, H - dockH), skin.Get("PlsRightBar_skin.bmp"));
    Stretch(win, Rect::FromSize(4, dockH, W - 8, 21), skin.Get("TabCtrl_skin.bmp"));
    button("TCN_skin.bmp", W - width("TCN_skin.bmp") - 4, 19, hover);
    button("TCP_skin.bmp", W - 4 - width("TCN_skin.bmp") - width("TCP_skin.bmp"), 19, 0);
    const Bitmap& topPanel = skin.Get("TopPanel_skin.bmp");
    const int topPanelY = dockH + 21;
    Place(win, 4, topPanelY, topPanel);
    const Bitmap& bottomBar = skin.Get("PlsBottomBar_skin.bmp");
    // The lower pieces stack up from H and the upper ones down from 0, and the list gets the
    // height between.
    const int bottomBarY = H - bottomBar.Height();
    Place(win, 0, bottomBarY, bottomBar);
    const Bitmap& bottomPanel = skin.Get("BottomPanel_skin.bmp");
    const int panelY = bottomBarY - bottomPanel.Height();
    Place(win, 4, panelY, bottomPanel);

    const int listTop = topPanelY + topPanel.Height();
    // Spans columns 8 up to 436. The 7 columns of the scroll bar follow, and the right border
    // starts at 443, which is W - 8.
    const Rect list = Rect::FromSize(8, listTop, W - 23, panelY - listTop);
    skinart::FillRect(win, list, 0);
    const Bitmap& icon = skin.Get("switch_on.bmp");
    const char* const titles[] = {"Morning Tide - Harbour Lights",
                                  "The Quiet Engines - Paper Satellites",
                                  "Lumen - Fifteen Minutes of Rain (Extended Mix With a Long Name)",
                                  "Northbound - Static",
                                  "Cassette Club - Warm Tape",
                                  "Vela - Slow Orbit",
                                  "Marble Hall - Open Windows"};
    const int current = 1, selected = active ? 3 : 4;
    for (int i = 0; i < 7; ++i) {
        const Rect row = Rect::FromSize(list.left, list.top + 30 * i, list.Width(), 30);
        const Rect text{row.left + icon.Width() + 4, row.top, row.right - 4, row.bottom};
        gfx::Pixel back = 0, ink = Rgb(255, 255, 255);
        if (i == selected) {
            back = Rgb(55, 36, 36);
            ink = Rgb(255, 128, 128);
        } else if (i == current) {
            back = Rgb(80, 80, 80);
        }
        skinart::FillRect(win, text, back);
        Place(win, row.left, row.top + 15 - icon.Height() / 2, icon);
        const std::string line = std::to_string(i + 1) + ". " + titles[i];
        PixelFont::Draw(win, text.left, row.top + 4, line, ink);
        PixelFont::Draw(win, text.right - 5 - PixelFont::TextWidth("3:41"), row.top + 4, "3:41",
                        ink);
        PixelFont::Draw(win, text.left, row.bottom - 11, ".::3.45 MB 44 KHZ - 128 KBPS",
                        Rgb(128, 128, 128));
    }

    // The tab strip: the active tab first, then a custom tab, captions in white.
    const Bitmap& activeTab = skin.Get("ActiveTab_skin.bmp");
    const Bitmap& customTab = skin.Get("CustomTab_skin.bmp");
    const char* const tabs[] = {"Default", "New Pls", "New Pls"};
    const int current_tab = active ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        const int a = activeTab.Width();
        if (i == current_tab)
            Place(win, 10 + i * a, 19, activeTab);
        else
            Place(win, 10 + i * customTab.Width(), 19, customTab);
        PixelFont::Draw(win, 10 + i * a + 6, 19 + 6, tabs[i], Rgb(255, 255, 255));
    }

    // The scroll bar beside the list.
    const Bitmap& up = skin.Get("PlaylistScroll_down.bmp");
    // The picture names run against their places: "down" sits at the top end and "up" at the
    // bottom one.
    const Bitmap& down = skin.Get("PlaylistScroll_up.bmp");
    const Bitmap& slider = skin.Get("PlaylistScroll_thumb.bmp");
    const Rect sb = Rect::FromSize(list.right, list.top, 7, list.Height());
    Place(win, sb.left, sb.top, up);
    Stretch(win, {sb.left, sb.top + up.Height(), sb.right, sb.bottom - down.Height()},
            skin.Get("PlaylistScroll_skin.bmp"));
    Place(win, sb.left, sb.bottom - down.Height(), down);
    if (active) {
        const int track = sb.Height() - down.Height() - up.Height() - slider.Height();
        Place(win, sb.left, sb.top + up.Height() + track / 3, slider);
    }

    // Same top and height as the list, worked out again from the piece heights, so a change to one
    // calls for the other.
    const int borderTop = dockH + topPanel.Height() + 21;
    const int borderH = H - bottomBar.Height() - bottomPanel.Height() - borderTop;
    const Bitmap& lb = skin.Get("PlsLBrdr_skin.bmp");
    const Bitmap& rb = skin.Get("PlsRBrdr_skin.bmp");
    Stretch(win, Rect::FromSize(4, borderTop, lb.Width(), borderH), lb);
    Stretch(win, Rect::FromSize(W - 8, borderTop, rb.Width(), borderH), rb);

    struct Bottom {
        const char* file;
        int x, dy;
    };
    const Bottom bottoms[] = {{"DelBtn_skin.bmp", 69, 16},        {"MiscBtn_skin.bmp", 112, 16},
                              {"AddBtn_skin.bmp", 16, 16},        {"SortBtn_skin.bmp", 161, 16},
                              {"plsmanbtn_skin.bmp", 231, 16},    {"PlsOpt_skin.bmp", 8, 2},
                              {"PrevPLS_skin.bmp", 132, 2},       {"NextPLS_skin.bmp", 147, 2},
                              {"QuickSearchBtn_skin.bmp", 261, 2}};
    // The x values 16, 261 and 147 stand for AddBtn, QuickSearchBtn and NextPLS, which show frame
    // 1 when active. Moving one of them in the table means changing it in the test too.
    for (const Bottom& b : bottoms)
        button(b.file, b.x, panelY + b.dy,
               active && (b.x == 16 || b.x == 261 || b.x == 147) ? 1 : 0);

    Bitmap out = OnDesktop(win);
    // An empty dock has no pixel to give the key, so the window then stays a full rectangle.
    if (!dock.Empty()) {
        const gfx::Pixel key = dock.At(0, 0);
        // Carries the two pieces that define the shape, without the buttons. Both are cut by the
        // same key, taken from the dock.
        Bitmap composed(W, H);
        Place(composed, 0, 0, dock);
        Place(composed, 0, bottomBarY, bottomBar);
        KeyCut(out, composed, 10, 10, {0, 0, W, dockH}, key);
        KeyCut(out, composed, 10, 10, {0, bottomBarY, W, H}, key);
    }
    return out;
}

Bitmap MenuMockup(const SkinFiles& skin) {
    const Bitmap& pieces = skin.Get("menu.bmp");
    const char* const entries[] = {"About", "Help",     "-",     "Open files", "Open folder",
                                   "-",     "Settings", "Skins", "-",          "Exit"};
    constexpr int kW = 170;
    constexpr int kEntryH = 18, kSeparatorH = 5;
    int height = 0;
    for (const char* e : entries)
        height += std::string(e) == "-" ? kSeparatorH : kEntryH;
    Bitmap menu(kW, height + 2, Rgb(255, 0, 255));
    // The pieces reach to column 20 + 60 = 80 and row 40 + 5 = 45; with a smaller picture the
    // plain magenta menu is returned.
    if (pieces.Width() < 80 || pieces.Height() < 45)
        return OnDesktop(menu);
    gfx::Canvas canvas(menu);
    int top = 0;
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
        const bool separator = std::string(entries[i]) == "-";
        const bool highlighted = i == 3;
        const int h = separator ? kSeparatorH : kEntryH;
        const int rowTop = highlighted ? 20 : 0;
        canvas.CopyRect(Rect::FromSize(0, top, 20, 20), pieces, Rect::FromSize(0, rowTop, 20, 20));
        canvas.CopyRect({20, top, kW, top + 20}, pieces, Rect::FromSize(20, rowTop, 60, 20));
        // Comes to 18 + 4 + 5 = 27 in both cases, so captions and lines share a left edge.
        const int left = (separator ? kEntryH + 4 : h + 4) + 5;
        if (separator) {
            canvas.CopyRect({left - 30, top, left - 6, top + 20}, pieces, {0, 0, 20, 20});
            const int m = top + h / 2;
            canvas.CopyRect({left, m, kW - 10, m + 5}, pieces, {21, 40, 60, 45});
        } else {
            PixelFont::Draw(menu, left, top + 7, entries[i], Rgb(255, 255, 255));
        }
        // Advances by 18 or 5 while the pieces are 20 high, so a row trims the one before it.
        top += h;
    }
    return OnDesktop(menu);
}

} // namespace quib::skinpreview
