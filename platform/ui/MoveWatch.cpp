/*
 * Judges one window move at a time: Requested records the oldest unanswered one, Observed settles
 * it, and the first verdict is final.
 */
#include "platform/ui/MoveWatch.h"

namespace ui {

void MoveWatch::Requested(gfx::Point from, gfx::Point to, std::int64_t nowMs) {
    // A later request leaves the waiting one's origin and time alone, so a steady drag cannot keep
    // pushing the deadline back.
    if (verdict_ != Verdict::Unknown || waiting_ || from == to)
        return;
    waiting_ = true;
    from_ = from;
    askedAtMs_ = nowMs;
}

MoveWatch::Verdict MoveWatch::Observed(gfx::Point realOrigin, std::int64_t nowMs) {
    if (verdict_ != Verdict::Unknown || !waiting_)
        return verdict_;
    if (realOrigin != from_)
        verdict_ = Verdict::CarriedOut;
    else if (nowMs - askedAtMs_ >= kPatienceMs)
        verdict_ = Verdict::Ignored;
    return verdict_;
}

} // namespace ui
