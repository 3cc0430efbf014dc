#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <string>

namespace quib {

// What the player touches outside itself: the main window and the playlist
// window implement it. Every call comes from the UI thread, except
// PostTrackEnd, which the audio library's end-callback thread calls.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;

    virtual void SetSeekBarMax(std::uint32_t max) = 0;
    // The now-playing line of the item that CurrentTrack designates in the current playlist.
    virtual std::string CurrentNowPlayingText() = 0;
    virtual void SetInfoBar(int position, const std::string& text, int position2) = 0;
    virtual void RepaintCurrentList() = 0;
    // Lets the user interface handle its pending messages, then returns; may nest.
    virtual void ProcessMessages() = 0;
    // Thread-safe: posts WM_TRACKEND for the stream `channel`, which has played to its end,
    // to the main window.
    virtual void PostTrackEnd(QuibHandle channel) = 0;
    // Blocks the UI thread between two steps of a volume ramp.
    virtual void WaitRampStep() = 0;
    // The master volume the user set, which the resume ramp aims at; a muted output keeps
    // it elsewhere than in the library.
    virtual float MasterVolume() { return BASS_GetVolume(); }
};

} // namespace quib
