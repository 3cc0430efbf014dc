#pragma once

#include "platform/i18n/Tr.h"
#include "platform/ui/Window.h"
#include "skin/files/SkinPalette.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
class PaintBox;
}

namespace quib {

// One line of a text window: a heading across the window, or a key (or mouse action) with
// what it does beside it.
struct TextRow {
    std::string left;
    std::string right;
    bool heading = false;
};

// A small tool window (caption and close box from the window manager) showing rows of text
// in the skin's colours: its text colour on its face colour, headings in its accent. Its
// caption and rows come from functions, asked again whenever the language changes, so the
// window always speaks the current language. The close box hides it. The maker calls
// Refresh once everything the functions read stands.
class TextWindow : public ui::Window {
public:
    TextWindow(std::string name, std::function<std::string()> caption,
               std::function<std::vector<TextRow>()> rows);
    ~TextWindow() override;

    // Escape closes the window as its close box does (a desktop without a window manager
    // draws none).
    bool KeyDown(const ui::KeyEvent& e) override;

    // Asks for the caption and rows again and redraws.
    void Refresh();
    // The skin's colours: its face behind the rows, its text colour, its accent for headings.
    void SetPalette(const SkinPalette& palette);
    const SkinPalette& Palette() const { return palette_; }
    const std::vector<TextRow>& Rows() const { return rows_; }
    ui::PaintBox& Page() { return *page_; }

protected:
    // Room below the rows that a derived window fills (the file window's path field).
    void SetExtraHeight(int height) { extraHeight_ = height; }
    int RowsBottom() const { return rowsBottom_; }

private:
    void Draw();

    std::function<std::string()> caption_;
    std::function<std::vector<TextRow>()> rowSource_;
    std::vector<TextRow> rows_;
    SkinPalette palette_;
    ui::PaintBox* page_;
    int extraHeight_ = 0;
    int rowsBottom_ = 0;
    i18n::LanguageSubscription language_{[this] { Refresh(); }};
};

} // namespace quib
