#pragma once

#include "vis/VisAudio.h"

namespace quib {

// VisAudio through the audio library's own calls.
class LibraryVisAudio final : public VisAudio {
public:
    std::uint32_t ChannelIsActive(std::uint32_t channel) override;
    std::uint32_t ChannelGetLevel(std::uint32_t channel) override;
    std::uint32_t ChannelGetData(std::uint32_t channel, void* buffer,
                                 std::uint32_t length) override;
};

} // namespace quib
