#pragma once

#include "platform/gfx/Rect.h"

#include <cstdint>

namespace ui {

// Decides, from what a drag's own mouse events show, whether the window system carries out
// the program's window moves. Each event tells where the window really is (the cursor's
// screen position less its position in the window); a move asked for long enough ago that
// left the window where it was has been refused. Plain logic, times in milliseconds.
class MoveWatch {
public:
    enum class Verdict { Unknown, CarriedOut, Ignored };

    // How long a window system may take to carry out a move before it counts as refused.
    static constexpr std::int64_t kPatienceMs = 200;

    // The program asked to move the window from `from` to `to` at `nowMs`.
    void Requested(gfx::Point from, gfx::Point to, std::int64_t nowMs);
    // An event showed the window's real top-left corner at `nowMs`.
    Verdict Observed(gfx::Point realOrigin, std::int64_t nowMs);
    Verdict Current() const { return verdict_; }

private:
    Verdict verdict_ = Verdict::Unknown;
    bool waiting_ = false;
    gfx::Point from_;
    std::int64_t askedAtMs_ = 0;
};

} // namespace ui
