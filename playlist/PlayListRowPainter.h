#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextCanvas.h"
#include "playlist/MusicInfo.h"

#include <string>

namespace quib {

enum class RowLook { Selected, Playing, Normal };

struct RowColors {
    gfx::Color background;
    gfx::Color title;
};

inline constexpr gfx::Color kInfoLineColor = gfx::RGB(128, 128, 128);

// The selected look wins over the playing one; CurrentTrack is one index for every playlist.
RowLook ChooseRowLook(ui::RowState state, int index, int currentTrack);
RowColors ColorsOf(RowLook look);

// Where the parts of one row go. The text rectangle starts 4 pixels right of the icon's width
// and ends 4 pixels before the row's end; the strips outside it keep the list's background.
struct RowGeometry {
    gfx::Rect text;
    gfx::Point icon;
    // From the end of the "n. " prefix to a gap of 4 pixels before the duration.
    int titleMaxWidth = 0;
    gfx::Point title;
    gfx::Point duration;
    gfx::Point info;
};
RowGeometry LayOutRow(const gfx::Rect& row, int iconWidth, int iconHeight, int durationWidth,
                      int prefixWidth);

// Draws playlist rows: the icon, "n. title" with the duration at the right, and the grey
// second line with size, sample rate and bit rate. Keeps nothing between rows but the icon
// and its scratch surface for measuring titles.
class PlayListRowPainter {
public:
    explicit PlayListRowPainter(const gfx::Bitmap& icon);
    PlayListRowPainter(const PlayListRowPainter&) = delete;
    PlayListRowPainter& operator=(const PlayListRowPainter&) = delete;

    // canvas is the list's, in the list's font; line is the list's text of the row.
    void Draw(ui::TextCanvas& canvas, const gfx::Rect& row, int index, const std::string& line,
              const MusicInfo& record, RowLook look);

    // FitText measured in the default drawing font made bold and in the list's font
    // (`canvas`), the wider of the two counting, so the title never runs into the duration.
    std::string FitTitle(ui::TextCanvas& canvas, const std::string& text, int maxWidth);

    // The grey second line; rows without it are one line high.
    void SetShowInfoLine(bool show) { showInfoLine_ = show; }

private:
    bool showInfoLine_ = true;
    const gfx::Bitmap& icon_;
    gfx::Bitmap scratch_;
    ui::TextCanvas measure_;
};

} // namespace quib
