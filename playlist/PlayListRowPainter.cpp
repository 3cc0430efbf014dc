/*
 * Draws one playlist row from a look, a geometry and a record. ChooseRowLook and ColorsOf settle
 * the colours, LayOutRow turns the measured widths into positions, and Draw paints background,
 * icon, title, duration and the optional second line in that order. Titles too wide for their
 * space pass through FitTitle.
 */
#include "playlist/PlayListRowPainter.h"

#include "playlist/FitText.h"
#include "playlist/TrackText.h"

#include <algorithm>

namespace quib {

namespace {
constexpr int kTextInset = 4;
constexpr int kDurationGap = 5;
constexpr int kTitleToDurationGap = 4;
constexpr int kInfoLineFromBottom = 13;
constexpr int kScratchSize = 100;
} // namespace

RowLook ChooseRowLook(ui::RowState state, int index, int currentTrack) {
    if (state.selected)
        return RowLook::Selected;
    return index == currentTrack ? RowLook::Playing : RowLook::Normal;
}

RowColors ColorsOf(RowLook look) {
    switch (look) {
    case RowLook::Selected:
        return {gfx::RGB(55, 36, 36), gfx::RGB(255, 128, 128)};
    case RowLook::Playing:
        return {gfx::RGB(80, 80, 80), gfx::RGB(255, 255, 255)};
    case RowLook::Normal:
        break;
    }
    return {gfx::RGB(0, 0, 0), gfx::RGB(255, 255, 255)};
}

// Works from both ends towards the middle. For a row 300 wide and 30 high at 0,0 with a 16 x 16
// icon, a duration of 30 and a prefix of 15: the text runs from 20 to 296, the duration starts at
// 296 - 30 - 5 = 261, the title may take 261 - 4 - 20 - 15 = 222, and the second line starts at 30
// - 13 = 17.
RowGeometry LayOutRow(const gfx::Rect& row, int iconWidth, int iconHeight, int durationWidth,
                      int prefixWidth) {
    RowGeometry g;
    g.text = {row.left + iconWidth + kTextInset, row.top, row.right - kTextInset, row.bottom};
    g.icon = {row.left, row.top + row.Height() / 2 - iconHeight / 2};
    g.title = {g.text.left, row.top};
    g.duration = {g.text.right - durationWidth - kDurationGap, row.top};
    g.titleMaxWidth = g.duration.x - kTitleToDurationGap - g.title.x - prefixWidth;
    g.info = {g.text.left, row.bottom - kInfoLineFromBottom};
    return g;
}

// The icon is held by reference and must outlive the painter. measure_ is built on scratch_, so
// scratch_ has to stay declared before it.
PlayListRowPainter::PlayListRowPainter(const gfx::Bitmap& icon)
    : icon_(icon)
    , scratch_(kScratchSize, kScratchSize)
    , measure_(scratch_) {
    ui::Font bold = ui::DefaultFont();
    bold.weight = 700;
    measure_.SetFont(bold);
}

std::string PlayListRowPainter::FitTitle(ui::TextCanvas& canvas, const std::string& text,
                                         int maxWidth) {
    return FitText(text, maxWidth, [this, &canvas](std::string_view t) {
        return std::max(measure_.TextWidth(t), canvas.TextWidth(t));
    });
}

void PlayListRowPainter::Draw(ui::TextCanvas& canvas, const gfx::Rect& row, int index,
                              const std::string& line, const MusicInfo& record, RowLook look) {
    const RowColors colors = ColorsOf(look);
    // Rows count from 0 but are shown from 1. The prefix is measured apart from the title, so
    // shortening never cuts the number.
    const std::string prefix = std::to_string(index + 1) + ". ";
    const RowGeometry g = LayOutRow(row, icon_.Width(), icon_.Height(),
                                    canvas.TextWidth(record.Time), canvas.TextWidth(prefix));
    canvas.SetBrushColor(colors.background);
    canvas.FillRect(g.text);
    canvas.Draw(g.icon.x, g.icon.y, icon_);

    std::string title = line;
    if (canvas.TextWidth(title) > g.titleMaxWidth)
        title = FitTitle(canvas, title, g.titleMaxWidth);
    canvas.SetTextTransparent(false);
    // A row listed from a playlist file whose file is not there is greyed.
    canvas.SetTextColor(record.Missing ? kInfoLineColor : colors.title);
    canvas.TextOut(g.title.x, g.title.y, prefix + title);
    canvas.TextOut(g.duration.x, g.duration.y, record.Time);
    // In a one-line row the second line would fall on the title: at a height of 17 it would start
    // 4 pixels below the top.
    if (!showInfoLine_)
        return;
    canvas.SetTextColor(kInfoLineColor);
    canvas.TextOut(g.info.x, g.info.y, ItemInfoText(record));
}

} // namespace quib
