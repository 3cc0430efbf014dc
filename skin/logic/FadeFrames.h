#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <functional>

namespace quib {

constexpr int kFadeSteps = 249;

// One colour byte of blend step `step` (1..249): (from * (250 - step) + to * step) / 250,
// rounded to the nearest whole number with halves to even.
std::uint8_t BlendByte(std::uint8_t from, std::uint8_t to, int step);

// Writes blend step `step` of two frames of equal size into `work` (resized to match).
void BlendFrames(const gfx::Bitmap& from, const gfx::Bitmap& to, int step, gfx::Bitmap& work);

// What a cross-fade needs of its control and of the application.
struct FadeHooks {
    std::function<void(const gfx::Bitmap&)> draw; // puts a frame on the control's picture
    std::function<void()> pumpMessages;           // handles what is pending, then returns
    std::function<bool()> terminating;            // the application is shutting down
    std::function<void(int step)> stepDone;       // optional: runs after each step's pumps
};

// Draws `from`, the 249 blend steps towards `to` with the message queue pumped before and
// after each, and finally `to`. Nothing paces it but the work itself; it stops stepping
// early when the application terminates, still ending on `to`. Throws std::invalid_argument,
// before drawing anything, when the frames differ in size.
void FadeFrames(const gfx::Bitmap& from, const gfx::Bitmap& to, const FadeHooks& hooks);

} // namespace quib
