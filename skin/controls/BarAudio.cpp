/*
 * Passes the bars' requests straight to the audio library; positions are in bytes, and volumes are
 * not clamped here.
 */
#include "skin/controls/BarAudio.h"

#include "platform/audio/quibaudio.h"

namespace quib {

void LibraryBarAudio::SetChannelPosition(std::uint32_t channel, std::uint64_t bytes) {
    BASS_ChannelSetPosition(channel, bytes, QUIB_POS_BYTE);
}

float LibraryBarAudio::MasterVolume() const {
    return BASS_GetVolume();
}

void LibraryBarAudio::SetMasterVolume(float volume) {
    BASS_SetVolume(volume);
}

} // namespace quib
