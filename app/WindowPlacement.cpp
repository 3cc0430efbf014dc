#include "app/WindowPlacement.h"

#include <algorithm>

namespace quib {

namespace {

// The piece of a window's top rows a screen must show for the user to grab and move it.
constexpr int kGrabWidth = 32;
constexpr int kGrabHeight = 8;

bool ShowsTopRows(const gfx::Rect& top, const gfx::Rect& screen) {
    const gfx::Rect shown = top.Intersected(screen);
    return !shown.Empty() && shown.Width() >= std::min(kGrabWidth, top.Width()) &&
           shown.Height() >= top.Height();
}

// On the primary screen only its work area counts: a panel covers the rest.
bool CanBeGrabbed(const gfx::Rect& bounds, const ScreenLayout& layout) {
    const gfx::Rect top{bounds.left, bounds.top, bounds.right,
                        bounds.top + std::min(kGrabHeight, bounds.Height())};
    if (ShowsTopRows(top, layout.workArea))
        return true;
    return std::any_of(layout.screens.begin(), layout.screens.end(), [&](const gfx::Rect& s) {
        return layout.workArea.Intersected(s).Empty() && ShowsTopRows(top, s);
    });
}

// Moves [from, from + size) the least distance into [low, high); a size larger than the
// range starts at low.
int Within(int from, int size, int low, int high) {
    return std::max(low, std::min(from, high - size));
}

} // namespace

gfx::Rect CutToWorkArea(const gfx::Rect& bounds, int minWidth, int minHeight,
                        const gfx::Rect& workArea) {
    if (workArea.Empty())
        return bounds;
    const int width = std::max(minWidth, std::min(bounds.Width(), workArea.Width()));
    const int height = std::max(minHeight, std::min(bounds.Height(), workArea.Height()));
    return gfx::Rect::FromSize(bounds.left, bounds.top, width, height);
}

gfx::Rect BringOntoScreens(const gfx::Rect& bounds, const ScreenLayout& layout) {
    const gfx::Rect& area = layout.workArea;
    if (area.Empty() || CanBeGrabbed(bounds, layout))
        return bounds;
    return gfx::Rect::FromSize(Within(bounds.left, bounds.Width(), area.left, area.right),
                               Within(bounds.top, bounds.Height(), area.top, area.bottom),
                               bounds.Width(), bounds.Height());
}

ConfigValues PlaceOnScreens(ConfigValues values, int mainWidth, int mainHeight,
                            const ScreenLayout& layout) {
    values.playList = BringOntoScreens(
        CutToWorkArea(values.playList, kMinPlayListWidth, kMinPlayListHeight, layout.workArea),
        layout);
    const gfx::Rect main = BringOntoScreens(
        gfx::Rect::FromSize(values.main.x, values.main.y, mainWidth, mainHeight), layout);
    values.main = {main.left, main.top};
    return values;
}

} // namespace quib
