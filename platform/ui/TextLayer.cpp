/*
 * Records texts as they are drawn on a bitmap and draws them again over its enlarged copy. Begin
 * copies the pixels under a text into the slot behind the live runs, the caller draws the letters,
 * and End compares the two states to find the run's box and hash. Paint checks that hash again
 * before it redraws a run. Pixels are compared without their top byte.
 */
#include "platform/ui/TextLayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr gfx::Pixel kColourBits = 0x00FFFFFF;

QRect BoundsOf(const gfx::Bitmap& b) {
    return QRect(0, 0, b.Width(), b.Height());
}

std::uint64_t HashOf(const gfx::Bitmap& b, const QRect& box) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const gfx::Pixel* row = b.Row(y);
        for (int x = box.left(); x <= box.right(); ++x)
            h = (h ^ (row[x] & kColourBits)) * 1099511628211ull;
    }
    return h;
}

// The smallest rectangle of area where the target differs from the kept pixels.
QRect ChangedIn(const gfx::Bitmap& target, const QRect& area, const QImage& kept) {
    // The bounds start inside out, so that the first differing pixel sets all four; if none
    // differs, left stays greater than right and the result is empty.
    int left = area.right() + 1;
    int right = area.left() - 1;
    int top = area.bottom() + 1;
    int bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const gfx::Pixel* now = target.Row(y);
        const auto* before =
            reinterpret_cast<const gfx::Pixel*>(kept.constScanLine(y - area.top()));
        for (int x = area.left(); x <= area.right(); ++x)
            if (((now[x] ^ before[x - area.left()]) & kColourBits) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool TextLayer::Wanted() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
}

// The bounds come first because HashOf reads the rows unchecked, and the bitmap may have become
// smaller since the run was made.
bool TextLayer::Holds(const gfx::Bitmap& target, const Run& run) const {
    return BoundsOf(target).contains(run.box) && HashOf(target, run.box) == run.hash;
}

// Moves the dropped runs behind the live ones, keeping the order; with keepPending the
// pending run becomes the newest live one.
void TextLayer::Compact(bool keepPending) {
    int live = 0;
    for (int i = 0; i < count_; ++i) {
        if (runs_[i].dropped)
            continue;
        // Swapping keeps the dropped run's under image in a spare slot, where Begin can reuse its
        // buffer. With three runs and the middle one dropped, the third moves to slot 1 and count_
        // becomes 2; a pending run in slot 3 would then move to slot 2 and make it 3 again.
        if (live != i)
            std::swap(runs_[live], runs_[i]);
        ++live;
    }
    if (keepPending) {
        if (live != count_)
            std::swap(runs_[live], runs_[count_]);
        // The slot may still carry the flag of a run dropped earlier.
        runs_[live].dropped = false;
        ++live;
    }
    count_ = live;
}

void TextLayer::MakeRoom(const gfx::Bitmap& target) {
    if (count_ < kMaxRuns)
        return;
    for (int i = 0; i < count_; ++i)
        runs_[i].dropped = !Holds(target, runs_[i]);
    // When every run still holds its pixels, the oldest gives way, so count_ ends below kMaxRuns
    // and runs_[count_] is free for the new run.
    if (std::none_of(runs_.begin(), runs_.begin() + count_, [](const Run& r) { return r.dropped; }))
        runs_[0].dropped = true;
    Compact(false);
}

void TextLayer::Begin(const gfx::Bitmap& target, const QRect& area) {
    pending_ = false;
    if (area.isEmpty() || !BoundsOf(target).contains(area))
        return;
    if (target_ != &target) {
        Clear();
        target_ = &target;
    }
    if (runs_.empty())
        runs_.resize(kMaxRuns + 1);
    MakeRoom(target);
    Run& run = runs_[count_];
    // The buffer only grows: a 100x20 image asked for 60x30 becomes 100x30. It may thus be larger
    // than the area, which fills its top-left part.
    if (run.under.width() < area.width() || run.under.height() < area.height())
        run.under = QImage(std::max(area.width(), run.under.width()),
                           std::max(area.height(), run.under.height()), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const gfx::Pixel* from = target.Row(area.top() + y) + area.left();
        auto* to = reinterpret_cast<gfx::Pixel*>(run.under.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            to[x] = from[x] & kColourBits;
    }
    run.underOrigin = area.topLeft();
    run.box = area;
    pending_ = true;
}

void TextLayer::End(const gfx::Bitmap& target, Text text) {
    if (!pending_ || target_ != &target)
        return;
    pending_ = false;
    Run& run = runs_[count_];
    const QRect area = run.box;
    const QRect changed = ChangedIn(target, area, run.under);
    if (changed.isEmpty())
        return;
    // A pixel of air around the letters: drawn finer, their edges may reach a little further.
    run.box = changed.adjusted(-1, -1, 1, 1) & area;
    run.hash = HashOf(target, run.box);
    run.text = std::move(text);
    for (int i = 0; i < count_; ++i) {
        Run& older = runs_[i];
        // An older run that is only partly overlapped stays if the new letters left the pixels in
        // its box unchanged.
        if (older.box.intersects(run.box))
            older.dropped = run.box.contains(older.box) || !Holds(target, older);
    }
    Compact(true);
}

void TextLayer::Paint(QPainter& painter, const gfx::Bitmap& shown, const QRect& area,
                      const QRegion* shape) {
    if (count_ == 0 || target_ != &shown)
        return;
    bool dropped = false;
    for (int i = 0; i < count_; ++i) {
        Run& run = runs_[i];
        if (!run.box.intersects(area))
            continue;
        if (!Holds(shown, run)) {
            run.dropped = dropped = true;
            continue;
        }
        if (shape) {
            // This replaces the clip of the run before; intersecting with that one instead would
            // shrink the clip from run to run.
            painter.setClipRegion(*shape);
            painter.setClipRect(run.box, Qt::IntersectClip);
        } else {
            painter.setClipRect(run.box);
        }
        // The background covers the enlarged letters before the finer ones are drawn. under starts
        // at the corner of the recorded area, but box may start further in: with the area at (10,
        // 5) and the first change at (14, 8), box starts at (13, 7) and the source rectangle at
        // (3, 2).
        painter.drawImage(run.box.topLeft(), run.under,
                          QRect(run.box.topLeft() - run.underOrigin, run.box.size()));
        painter.setFont(run.text.font);
        painter.setPen(run.text.color);
        painter.drawText(run.text.baseline, run.text.text);
        if (!run.text.underline.isEmpty())
            painter.fillRect(run.text.underline, run.text.color);
    }
    if (shape)
        painter.setClipRegion(*shape);
    else
        painter.setClipping(false);
    if (dropped)
        Compact(false);
}

} // namespace ui
