/*
 * Measures and draws menu entries with a skin picture in place of the system look. Attach hangs
 * two callbacks on each entry; they capture this object and lead to MeasureItem and DrawItem,
 * which both start from font_ so that their text heights agree. The picture is read by the first
 * draw that needs it and dropped when SetMenuFile names another.
 */
#include "skin/controls/SkinMenu.h"

#include "platform/i18n/Tr.h"

#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"
#include "skin/files/SkinFileError.h"
#include "skin/logic/MenuPieces.h"

namespace quib {

namespace {

// Pixels that MeasureItem adds to an entry with a submenu and DrawItem takes from its caption, so
// both must use the same value.
constexpr int kSubmenuArrowRoom = 14;

// A small white triangle at the entry's right end, pointing to its submenu.
void DrawSubmenuArrow(ui::TextCanvas& canvas, const gfx::Rect& rect) {
    canvas.SetBrushColor(gfx::RGB(255, 255, 255));
    // With rect.right = 100 and middle = 9 the four columns are x 90 to 93. The first covers rows
    // 6 to 12, and each next one loses a row at both ends, down to row 9 alone.
    const int x = rect.right - kSubmenuArrowRoom + 4;
    const int middle = rect.top + rect.Height() / 2;
    for (int column = 0; column < 4; ++column)
        canvas.FillRect({x + column, middle - 3 + column, x + column + 1, middle + 4 - column});
}

} // namespace

SkinMenu::SkinMenu()
    : SkinMenu(SkinPath("menu.bmp")) {}

// The file is not opened here, so a missing picture does not make construction fail.
SkinMenu::SkinMenu(std::string menuFile)
    : font_(ui::SystemMenuFont())
    , menuFile_(std::move(menuFile)) {}

void SkinMenu::Hook(ui::MenuItem& item) {
    item.OnMeasureItem = [this](ui::MenuItem& entry, ui::TextCanvas& canvas, int& width,
                                int& height) { MeasureItem(entry, canvas, width, height); };
    item.OnDrawItem = [this](ui::MenuItem& entry, ui::TextCanvas& canvas, const gfx::Rect& rect,
                             bool selected) { DrawItem(entry, canvas, rect, selected); };
}

// Hooks the entries the popup holds at this moment; one added later needs another call.
void SkinMenu::Attach(ui::PopupMenu* popup, ui::MenuItem* item) {
    if (popup != nullptr) {
        for (const auto& entry : popup->Items())
            Hook(*entry);
        popup->SetOwnerDraw(true);
    }
    if (item != nullptr)
        Hook(*item);
}

// Captions are kept as written (Russian) and shown in the current language, so that every
// menu the painter draws follows a change of language at once.
const char* SkinMenu::ShownCaption(const ui::MenuItem& item) {
    return i18n::Tr(item.Caption().c_str());
}

void SkinMenu::MeasureItem(ui::MenuItem& item, ui::TextCanvas& canvas, int& width, int& height) {
    // The font must be set before the text is measured, as the height of "W" and the caption width
    // depend on it.
    canvas.SetFont(font_);
    const MenuItemSize size =
        MeasureMenuItem(item.IsSeparator(), canvas.TextHeight("W"),
                        canvas.TextWidth(ShownCaption(item)), FMinWidth, FMinHeight);
    width = size.width + (item.HasSubmenu() ? kSubmenuArrowRoom : 0);
    height = size.height;
}

// Clearing menuLoaded_ makes the next draw read the new file; until then nothing is loaded.
void SkinMenu::SetMenuFile(std::string menuFile) {
    menuFile_ = std::move(menuFile);
    menu_ = gfx::Bitmap();
    menuLoaded_ = false;
}

const gfx::Bitmap* SkinMenu::MenuPicture() {
    if (!menuLoaded_) {
        try {
            menu_ = LoadBitmapFile(menuFile_);
            // Set only after the load has returned, so a failed read leaves the flag false.
            menuLoaded_ = true;
        } catch (const SkinFileError&) {
            // A menu is painted inside the platform's paint, where nothing can be raised;
            // the entry stays undrawn and the next paint tries the file again.
            return nullptr;
        }
    }
    return &menu_;
}

void SkinMenu::DrawItem(ui::MenuItem& item, ui::TextCanvas& canvas, const gfx::Rect& rect,
                        bool selected) {
    canvas.SetFont(font_);
    canvas.SetPenColor(0);
    const bool separator = item.IsSeparator();
    // Taken while font_ is still selected, before the face changes to Tahoma below, so "W" has the
    // height MeasureItem used.
    const int iconColumn = MenuIconColumn(separator, canvas.TextHeight("W"), FMinHeight, rect);
    const gfx::Bitmap* menu = MenuPicture();
    if (menu == nullptr)
        return;
    DrawMenuBackground(canvas, *menu, rect, selected);

    canvas.SetFontFace("Tahoma");
    // A disabled entry is greyed.
    canvas.SetTextColor(item.Enabled() ? gfx::RGB(255, 255, 255) : gfx::RGB(128, 128, 128));
    canvas.SetTextTransparent(true);
    // The caption starts 5 pixels after the icon column: a column of 18 puts it 23 pixels from the
    // entry's left edge.
    gfx::Rect text = rect;
    text.left += iconColumn + 5;
    if (separator) {
        DrawMenuSeparator(canvas, *menu, text);
    } else if (item.HasSubmenu()) {
        // Only the caption's rectangle shrinks; the arrow is placed from the full rect and so
        // falls into the room freed here.
        text.right -= kSubmenuArrowRoom;
        canvas.TextInRect(text, ShownCaption(item),
                          {.endEllipsis = true, .prefix = true, .clip = false});
        DrawSubmenuArrow(canvas, rect);
    } else {
        canvas.TextInRect(text, ShownCaption(item),
                          {.endEllipsis = true, .prefix = true, .clip = false});
    }
    canvas.SetTextTransparent(false);
}

} // namespace quib
