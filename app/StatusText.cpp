/*
 * Computes the byte count behind the time display and formats its seconds as text.
 */
#include "app/StatusText.h"

#include "playlist/TrackText.h"

namespace quib {

std::int32_t TimeDisplayBytes(bool showRemaining, std::uint64_t position, std::uint64_t length) {
    const auto low = [](std::uint64_t v) { return static_cast<std::uint32_t>(v); };
    // Unsigned subtraction wraps: length 100 and position 150 end up as -50 after the cast.
    const std::uint32_t bytes = showRemaining ? low(length) - low(position) : low(position);
    return static_cast<std::int32_t>(bytes);
}

std::string TimeDisplayText(bool showRemaining, int seconds) {
    const std::string time = FormatTime(seconds < 0 ? 0 : seconds);
    return showRemaining ? "-" + time : time;
}

} // namespace quib
