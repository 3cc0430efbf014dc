/*
 * Forwards each VisAudio call to the matching BASS function with arguments and result unchanged,
 * so the library's error values reach the caller as they are.
 */
#include "vis/LibraryVisAudio.h"

#include "platform/audio/quibaudio.h"

namespace quib {

std::uint32_t LibraryVisAudio::ChannelIsActive(std::uint32_t channel) {
    return BASS_ChannelIsActive(channel);
}

std::uint32_t LibraryVisAudio::ChannelGetLevel(std::uint32_t channel) {
    return BASS_ChannelGetLevel(channel);
}

std::uint32_t LibraryVisAudio::ChannelGetData(std::uint32_t channel, void* buffer,
                                              std::uint32_t length) {
    return BASS_ChannelGetData(channel, buffer, length);
}

} // namespace quib
