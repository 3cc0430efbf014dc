/*
 * Lays out and draws rows of text in a tool window that fits its size to them. Refresh fetches the
 * caption and rows, measures them, sizes the window and calls Draw; SetPalette only redraws the
 * rows already held. The constructor does not call the two functions, so there are no rows until
 * the first Refresh.
 */
#include "app/TextWindow.h"

#include "platform/ui/PaintBox.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace quib {

namespace {

constexpr int kMargin = 10;
constexpr int kColumnGap = 16;
constexpr int kRowHeight = 18;
constexpr int kMinWidth = 240;
constexpr int kMaxWidth = 900;

ui::Font RowFont(bool heading) {
    return ui::Font::Pixels("Tahoma", 14, heading ? 700 : 400);
}

} // namespace

TextWindow::TextWindow(std::string name, std::function<std::string()> caption,
                       std::function<std::vector<TextRow>()> rows)
    : ui::Window(ui::WindowStyle::Tool)
    , caption_(std::move(caption))
    , rowSource_(std::move(rows))
    , page_(new ui::PaintBox(this)) {
    SetName(std::move(name));
    page_->SetName("Page");
}

TextWindow::~TextWindow() = default;

bool TextWindow::KeyDown(const ui::KeyEvent& e) {
    // Other keys keep the base window's handling.
    if (e.key != ui::Key::Escape)
        return ui::Window::KeyDown(e);
    Close();
    return true;
}

void TextWindow::Refresh() {
    SetCaption(caption_());
    rows_ = rowSource_();
    // The one-pixel bitmap only gives the measuring canvas something to stand on; nothing is drawn
    // to it.
    gfx::Bitmap scratch(1, 1);
    ui::TextCanvas measure(scratch);
    int leftWidth = 0;
    int wholeWidth = 0;
    for (const TextRow& row : rows_) {
        measure.SetFont(RowFont(row.heading));
        const int left = measure.TextWidth(row.left);
        // A heading or a row without right text may run across both columns, so it must not widen
        // the left one.
        if (row.heading || row.right.empty())
            wholeWidth = std::max(wholeWidth, left);
        else
            leftWidth = std::max(leftWidth, left);
    }
    int rightWidth = 0;
    measure.SetFont(RowFont(false));
    for (const TextRow& row : rows_)
        if (!row.heading && !row.right.empty())
            rightWidth = std::max(rightWidth, measure.TextWidth(row.right));
    const int content = std::max(wholeWidth, leftWidth + kColumnGap + rightWidth);
    // Content of 300 gives a width of 320; 100 is raised to 240 and 1000 is cut to 900.
    const int width = std::clamp(content + 2 * kMargin, kMinWidth, kMaxWidth);
    // Ten rows end at 10 + 180 = 190, and the window is 200 high without extra height. A derived
    // window must set its extra height before Refresh for it to count.
    rowsBottom_ = kMargin + kRowHeight * static_cast<int>(rows_.size());
    const int height = rowsBottom_ + extraHeight_ + kMargin;
    // Centres the window only when its size changes, so a refresh that keeps the size leaves it
    // where the user moved it.
    if (Width() != width || Height() != height) {
        const gfx::Rect screen = ui::PrimaryScreenRect();
        SetBounds(gfx::Rect::FromSize(screen.left + (screen.Width() - width) / 2,
                                      screen.top + (screen.Height() - height) / 2, width, height));
    }
    page_->SetBounds({0, 0, width, height});
    Draw();
}

void TextWindow::SetPalette(const SkinPalette& palette) {
    palette_ = palette;
    Draw();
}

void TextWindow::Draw() {
    ui::TextCanvas& canvas = page_->Canvas();
    canvas.SetBrushColor(palette_.window);
    canvas.FillRect(page_->ClientRect());
    canvas.SetTextTransparent(true);
    gfx::Bitmap scratch(1, 1);
    ui::TextCanvas measure(scratch);
    measure.SetFont(RowFont(false));
    // Measured again because Refresh does not keep its column width. Both must leave out the same
    // rows, or the right column would not fit the width Refresh chose.
    int leftWidth = 0;
    for (const TextRow& row : rows_)
        if (!row.heading && !row.right.empty())
            leftWidth = std::max(leftWidth, measure.TextWidth(row.left));
    int y = kMargin;
    for (const TextRow& row : rows_) {
        canvas.SetFont(RowFont(row.heading));
        canvas.SetTextColor(row.heading ? palette_.accent : palette_.text);
        canvas.TextOut(kMargin, y, row.left);
        if (!row.heading && !row.right.empty())
            canvas.TextOut(kMargin + leftWidth + kColumnGap, y, row.right);
        // The step must match the row height in Refresh's rowsBottom_, or rows would run into the
        // space below them.
        y += kRowHeight;
    }
    canvas.SetTextTransparent(false);
    page_->Invalidate();
}

} // namespace quib
