/*
 * Cross-fades between two equally sized frames using integer arithmetic alone. The fade loop
 * reuses one work bitmap for its steps, and each step is blended from the two original frames, so
 * rounding errors do not build up from step to step.
 */
#include "skin/logic/FadeFrames.h"

#include <stdexcept>

namespace quib {

std::uint8_t BlendByte(std::uint8_t from, std::uint8_t to, int step) {
    const int sum = from * (250 - step) + to * step;
    int quotient = sum / 250;
    // Doubling the rest compares it with one half without fractions. At step 125, 0 to 1 gives 125
    // / 250, a tie that stays at the even 0; 1 to 2 gives 375 / 250, a tie that goes up to 2.
    const int twiceRest = 2 * (sum % 250);
    if (twiceRest > 250 || (twiceRest == 250 && quotient % 2 == 1))
        ++quotient;
    return static_cast<std::uint8_t>(quotient);
}

namespace {

gfx::Pixel BlendPixel(gfx::Pixel from, gfx::Pixel to, int step) {
    gfx::Pixel out = 0;
    // Shifts 0, 8 and 16 cover the three colour bytes; the top byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto a = static_cast<std::uint8_t>(from >> shift);
        const auto b = static_cast<std::uint8_t>(to >> shift);
        out |= static_cast<gfx::Pixel>(BlendByte(a, b, step)) << shift;
    }
    return out;
}

} // namespace

void BlendFrames(const gfx::Bitmap& from, const gfx::Bitmap& to, int step, gfx::Bitmap& work) {
    if (from.Width() != to.Width() || from.Height() != to.Height())
        throw std::invalid_argument("fade frames differ in size");
    if (work.Width() != from.Width() || work.Height() != from.Height())
        work.SetSize(from.Width(), from.Height());
    const auto a = from.Pixels();
    const auto b = to.Pixels();
    auto out = work.Pixels();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = BlendPixel(a[i], b[i], step);
}

void FadeFrames(const gfx::Bitmap& from, const gfx::Bitmap& to, const FadeHooks& hooks) {
    // BlendFrames tests this too, but only after the first frame would have been drawn.
    if (from.Width() != to.Width() || from.Height() != to.Height())
        throw std::invalid_argument("fade frames differ in size");
    gfx::Bitmap work(from.Width(), from.Height());
    hooks.draw(from);
    for (int step = 1; step <= kFadeSteps; ++step) {
        BlendFrames(from, to, step, work);
        hooks.pumpMessages();
        hooks.draw(work);
        hooks.pumpMessages();
        if (hooks.stepDone)
            hooks.stepDone(step);
        if (hooks.terminating())
            break;
    }
    hooks.draw(to);
}

} // namespace quib
