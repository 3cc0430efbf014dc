#include "playlist/PlayListRowPainter.h"

#include "playlist/FitText.h"
#include "playlist/TrackText.h"

namespace quib {

namespace {
constexpr int kTextInset = 4;
constexpr int kDurationGap = 5;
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

RowGeometry LayOutRow(const gfx::Rect& row, int listWidth, int iconWidth, int iconHeight,
                      int durationWidth) {
    RowGeometry g;
    g.text = {row.left + iconWidth + kTextInset, row.top, row.right - kTextInset, row.bottom};
    g.icon = {row.left, row.top + row.Height() / 2 - iconHeight / 2};
    g.titleMaxWidth = listWidth - durationWidth - kDurationGap;
    g.title = {g.text.left, row.top};
    g.duration = {g.text.right - durationWidth - kDurationGap, row.top};
    g.info = {g.text.left, row.bottom - kInfoLineFromBottom};
    return g;
}

PlayListRowPainter::PlayListRowPainter(const gfx::Bitmap& icon)
    : icon_(icon)
    , scratch_(kScratchSize, kScratchSize)
    , measure_(scratch_) {
    ui::Font bold = ui::DefaultFont();
    bold.weight = 700;
    measure_.SetFont(bold);
}

std::string PlayListRowPainter::FitTitle(const std::string& text, int maxWidth) {
    return FitText(text, maxWidth, [this](std::string_view t) { return measure_.TextWidth(t); });
}

void PlayListRowPainter::Draw(ui::TextCanvas& canvas, const gfx::Rect& row, int listWidth,
                              int index, const std::string& line, const TMusicInfo& record,
                              RowLook look) {
    const RowColors colors = ColorsOf(look);
    const int durationWidth = canvas.TextWidth(record.Time);
    const RowGeometry g = LayOutRow(row, listWidth, icon_.Width(), icon_.Height(), durationWidth);
    canvas.SetBrushColor(colors.background);
    canvas.FillRect(g.text);
    canvas.Draw(g.icon.x, g.icon.y, icon_);

    std::string title = line;
    if (canvas.TextWidth(title) > g.titleMaxWidth)
        title = FitTitle(title, g.titleMaxWidth);
    canvas.SetTextTransparent(false);
    canvas.SetTextColor(colors.title);
    canvas.TextOut(g.title.x, g.title.y, std::to_string(index + 1) + ". " + title);
    canvas.TextOut(g.duration.x, g.duration.y, record.Time);
    canvas.SetTextColor(kInfoLineColor);
    canvas.TextOut(g.info.x, g.info.y, ItemInfoText(record));
}

} // namespace quib
