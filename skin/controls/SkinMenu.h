#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"

#include <string>

namespace quib {

// The menu painter: entries attached to it are measured and drawn from the skin picture
// "menu.bmp" (a normal and a highlighted look, a skinned separator line) with white Tahoma
// captions. It must outlive the menus attached to it.
class SkinMenu {
public:
    SkinMenu();
    // menuFile: the picture to draw from (the skin folder's "menu.bmp" by default).
    explicit SkinMenu(std::string menuFile);
    SkinMenu(const SkinMenu&) = delete;
    SkinMenu& operator=(const SkinMenu&) = delete;

    // Draws from another picture from now on (another skin's "menu.bmp").
    void SetMenuFile(std::string menuFile);
    // Hooks every entry of popup (and makes it owner-drawn) and item; either may be null.
    void Attach(ui::PopupMenu* popup, ui::MenuItem* item);

    void MeasureItem(ui::MenuItem& item, ui::TextCanvas& canvas, int& width, int& height);
    void DrawItem(ui::MenuItem& item, ui::TextCanvas& canvas, const gfx::Rect& rect, bool selected);

    // The caption an entry shows: its own, in the current language.
    static const char* ShownCaption(const ui::MenuItem& item);

    const ui::Font& FFont() const { return font_; }
    int FMinWidth = 0;
    int FMinHeight = 18;

private:
    void Hook(ui::MenuItem& item);
    // The picture, read on first use and kept; nullptr while it cannot be read.
    const gfx::Bitmap* MenuPicture();

    ui::Font font_;
    std::string menuFile_;
    gfx::Bitmap menu_;
    bool menuLoaded_ = false;
};

} // namespace quib
