#pragma once

// Text drawn on a control's surface, kept to be drawn again at the screen's resolution. Only
// platform/ui's .cpp files and its tests include this header.

#include "platform/gfx/Bitmap.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;
class QRegion;

namespace ui {

// The surfaces hold one pixel per skin pixel, so on a screen of two or more device pixels per
// skin pixel their text would be enlarged with them. While such a screen is in use, every
// text drawn on a surface with a layer is also recorded here as a run: what was drawn and
// where, the surface's pixels under the letters, and a hash of its box once drawn. When the
// surface is shown, each run whose box still holds exactly what the text left there (nothing
// was drawn over it since) is drawn again over the enlarged surface: the pixels under it,
// enlarged like the rest, then the letters at the device's resolution. A run whose box has
// changed is dropped; the surface's own pixels then show as they are.
class TextLayer {
public:
    // Runs kept per surface; the oldest goes first when a new one finds no room.
    static constexpr int kMaxRuns = 256;

    // What a text canvas hands over for one text.
    struct Text {
        QString text;
        QFont font;
        QColor color;
        QPoint baseline;
        QRect underline; // empty for none
    };

    // Whether the screens ask for text at more than one device pixel per skin pixel.
    static bool Wanted();

    // Before the letters: keeps the target's pixels of area (the part of the surface the
    // letters may reach, already cut to the target and any clip).
    void Begin(const gfx::Bitmap& target, const QRect& area);
    // After the letters: records the run over what changed in the area, dropping older runs
    // that it covers or that no longer hold their pixels. Nothing is recorded when the
    // letters changed no pixel.
    void End(const gfx::Bitmap& target, Text text);

    // Draws the valid runs that meet area (in the surface's pixels, which are the painter's
    // logical coordinates); shape, when given, is the clip the painter had.
    void Paint(QPainter& painter, const gfx::Bitmap& shown, const QRect& area,
               const QRegion* shape);

    void Clear() { count_ = 0; }
    int Count() const { return count_; }

private:
    struct Run {
        QRect box;
        QPoint underOrigin; // the surface point of under's (0, 0)
        QImage under;
        std::uint64_t hash = 0;
        Text text;
        bool dropped = false;
    };

    bool Holds(const gfx::Bitmap& target, const Run& run) const;
    void Compact(bool keepPending);
    void MakeRoom(const gfx::Bitmap& target);

    const gfx::Bitmap* target_ = nullptr;
    std::vector<Run> runs_; // [0, count_) live, oldest first; runs_[count_] the pending one
    int count_ = 0;
    bool pending_ = false;
};

} // namespace ui
