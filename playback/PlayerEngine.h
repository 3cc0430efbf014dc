#pragma once

#include "playback/FadeStepTimer.h"
#include "playback/PlayerChannel.h"
#include "playback/PlayerHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quib {

// Opens audio library streams by file extension for the one player, fades
// the previous stream out on a 20 ms timer, and pauses and resumes with short
// volume ramps. Everything runs on the UI thread except EndSyncProc.
//
// The ramps of PlayPause let pending messages run after every step, so fade
// ticks, clicks and track ends (a second PlayPause or PlayFile included) can
// happen in the middle of a ramp; the ramps and the fade share FadeLevel and
// RampVolume on purpose.
class PlayerEngine {
public:
    PlayerEngine(PlayerChannel& player, PlayerHost& host, std::unique_ptr<IntervalTimer> fadeTimer);
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // What the settings choose; each applies from the next PlayFile on.
    struct Options {
        // How long the previous stream takes to fade out (50 steps of 2 %); 0 cuts over.
        int crossFadeMs = 50 * FadeStepTimer::kIntervalMs;
        // WMA, AAC and MP4 files fade like the rest instead of cutting over.
        bool fadeAllFormats = false;
        // The new stream's own gain factor (ReplayGain), under its volume; none: 1.
        std::function<float(const std::string& fileName)> streamGain;
    };
    static constexpr int kMaxCrossFadeMs = 10000;
    void SetOptions(Options options);
    const Options& CurrentOptions() const { return options_; }

    // Initialises the audio library on its chosen device; false when no output can be had.
    static bool InitAudio();

    // True when the new stream plays. The caller has made CurrentTrack designate the
    // item it plays, because the info-bar line is built from that item. A station's
    // address (http, https, icy) or a CD track (cdda://) is opened as such; it fades in
    // and out like a file.
    bool PlayFile(const std::string& fileName);
    bool PlayAacFile(const std::string& fileName);
    bool PlayWmaFile(const std::string& fileName);
    // Pauses a playing stream, resumes a paused one, does nothing without a stream.
    void PlayPause();
    // One tick of the fade timer.
    void FadeStep();

    // The end sync's callback, on a thread of the audio library.
    static void EndSyncProc(QuibSyncHandle sync, QuibHandle channel, std::uint32_t data,
                            void* user);

    QuibHandle FadeChannel = 0; // the previous stream while it fades out
    std::int32_t FadeLevel = 0; // volume in percent, shared by the fade and the ramps
    float RampVolume = 0;       // the volume read at the start of a fade or a ramp
    FadeStepTimer FadeTimer;

private:
    enum class Opener { Core, Aac, Mp4, Wma, Net, Cd };

    bool ReleaseCurrentStream();
    void StartFadingCurrentStream();
    bool OpenAndPlay(Opener opener, const std::string& fileName);
    void ShowNowPlaying();
    void RampStep(int percent);

    PlayerChannel& player_;
    PlayerHost& host_;
    Options options_;
};

} // namespace quib
