#pragma once

#include <cstdint>
#include <string>

namespace quib {

// The bytes the time display counts: the position, or in remaining mode the length minus the
// position, both cut to their low 32 bits and the difference taken as a signed 32-bit value.
std::int32_t TimeDisplayBytes(bool showRemaining, std::uint64_t position, std::uint64_t length);

// The time display's text for whole seconds: FormatTime's, with "-" in front in remaining
// mode. A negative count (a position past the length) shows as "00:00".
std::string TimeDisplayText(bool showRemaining, int seconds);

} // namespace quib
