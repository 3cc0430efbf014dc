#pragma once

#include <cstdint>
#include <span>

namespace quib {

// The BMP file of the meter face "VUMM", embedded when the library is built.
std::span<const std::uint8_t> MeterFaceBmp();

} // namespace quib
