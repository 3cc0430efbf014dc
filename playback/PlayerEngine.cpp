/*
 * Plays one current stream and lets at most one former stream fade out beside it. PlayFile picks
 * an opener, frees the current stream or moves it to FadeChannel, and has OpenAndPlay put the new
 * handle in player_.Channel; timer ticks then run FadeStep until the old stream is freed.
 * PlayPause ramps the volume in a blocking loop that handles messages between steps, so the other
 * methods can run inside it. The end of a stream is reported from the library's thread through the
 * host alone.
 */
#include "playback/PlayerEngine.h"

#include "playback/StreamAddress.h"

#include "platform/bytes/Utf8.h"
#include "platform/os/FileName.h"

#include <algorithm>
#include <cmath>

namespace quib {

namespace {

// To the nearest whole number, halves to the even neighbour.
int RoundPercent(float volume) {
    // Rounding matters because 0.29f times 100 is just under 29, and a plain cast would give 28.
    return static_cast<int>(std::nearbyint(static_cast<double>(volume) * 100.0));
}

float VolumeOf(QuibHandle channel) {
    float value = 0;
    BASS_ChannelGetAttribute(channel, QUIB_ATTRIB_VOL, &value);
    return value;
}

void SetVolume(QuibHandle channel, int percent) {
    BASS_ChannelSetAttribute(channel, QUIB_ATTRIB_VOL, static_cast<float>(percent) / 100.0f);
}

} // namespace

PlayerEngine::PlayerEngine(PlayerChannel& player, PlayerHost& host,
                           std::unique_ptr<IntervalTimer> fadeTimer)
    : FadeTimer(std::move(fadeTimer), [this] { FadeStep(); })
    , player_(player)
    , host_(host) {}

PlayerEngine::~PlayerEngine() = default;

bool PlayerEngine::InitAudio() {
    const int device = BASS_GetDevice();
    if (!BASS_Init(device, 44100, 0, nullptr, nullptr))
        return false;
    if (!BASS_Start())
        return false;
    return BassVideo_Init() != 0;
}

void PlayerEngine::SetOptions(Options options) {
    options.crossFadeMs = std::clamp(options.crossFadeMs, 0, kMaxCrossFadeMs);
    options_ = std::move(options);
    // Fifty steps of 2 % whatever the length; at least a millisecond between them.
    FadeTimer.SetInterval(std::max(1, options_.crossFadeMs / 50));
}

bool PlayerEngine::PlayFile(const std::string& fileName) {
    const bool source = IsStreamAddress(fileName); // a station or a CD track, not a file
    if (!source && !os::FileExists(fileName))
        return false;
    const std::string extension = source ? std::string() : os::FileExtension(fileName);
    Opener opener = Opener::Core;
    if (IsNetworkAddress(fileName))
        opener = Opener::Net;
    else if (source)
        opener = Opener::Cd;
    else if (extension == ".wma")
        opener = Opener::Wma;
    else if (extension == ".aac" || extension == ".mp4")
        opener = extension == ".mp4" ? Opener::Mp4 : Opener::Aac;
    const bool cutsOver = opener == Opener::Aac || opener == Opener::Mp4 || opener == Opener::Wma;
    if (cutsOver && !options_.fadeAllFormats)
        return opener == Opener::Wma ? PlayWmaFile(fileName) : PlayAacFile(fileName);

    if (player_.Channel != 0) {
        // Only one stream can fade at a time. A level of 0 makes this FadeStep stop and free the
        // older one now, before FadeChannel is overwritten and its handle lost.
        if (FadeChannel != 0) {
            FadeLevel = 0;
            FadeStep();
        }
        const QuibHandle current = player_.Channel;
        if (options_.crossFadeMs == 0 || BASS_ChannelGetPosition(current, QUIB_POS_BYTE) ==
                                             BASS_ChannelGetLength(current, QUIB_POS_BYTE)) {
            // An ended stream is freed at once, not faded; so is any without a cross-fade.
            if (!ReleaseCurrentStream())
                return false;
        } else {
            StartFadingCurrentStream();
        }
    }
    // After a fade starts, player_.Channel still holds the fading stream until OpenAndPlay
    // replaces it. If opening fails here, the former stream is already freed or fading.
    if (!OpenAndPlay(opener, fileName))
        return false;
    ShowNowPlaying();
    host_.RepaintCurrentList();
    return true;
}

bool PlayerEngine::PlayAacFile(const std::string& fileName) {
    if (!os::FileExists(fileName))
        return false;
    // A fade that already runs goes on; the current stream is cut without one.
    if (player_.Channel != 0 && !ReleaseCurrentStream())
        return false;
    return OpenAndPlay(os::FileExtension(fileName) == ".mp4" ? Opener::Mp4 : Opener::Aac, fileName);
}

bool PlayerEngine::PlayWmaFile(const std::string& fileName) {
    if (!os::FileExists(fileName))
        return false;
    if (player_.Channel != 0 && !ReleaseCurrentStream())
        return false;
    return OpenAndPlay(Opener::Wma, fileName);
}

bool PlayerEngine::ReleaseCurrentStream() {
    // Needs a current stream. If either call fails the handle stays in player_.Channel, and the
    // callers give up without opening the new file.
    if (!BASS_ChannelStop(player_.Channel) || !BASS_StreamFree(player_.Channel))
        return false;
    player_.Channel = 0;
    return true;
}

void PlayerEngine::StartFadingCurrentStream() {
    FadeChannel = player_.Channel;
    // A paused stream is started again: it fades from the volume it has, 0 after a pause ramp.
    BASS_ChannelPlay(FadeChannel, 0);
    RampVolume = VolumeOf(FadeChannel);
    // FadeStep lowers the level before using it: a volume of 0.40 starts at 38, the first tick
    // sets 36 and the nineteenth reaches 0. From a volume of 0 the first tick already frees the
    // stream.
    FadeLevel = RoundPercent(RampVolume) - 2;
    FadeTimer.SetEnabled(true);
}

bool PlayerEngine::OpenAndPlay(Opener opener, const std::string& fileName) {
    const char* path = fileName.c_str();
    switch (opener) {
    case Opener::Core:
        player_.Channel = BASS_StreamCreateFile(0, path, 0, 0, 0);
        break;
    case Opener::Aac:
        player_.Channel = BASS_AAC_StreamCreateFile(0, path, 0, 0, 0);
        break;
    case Opener::Mp4:
        player_.Channel = BASS_MP4_StreamCreateFile(0, path, 0, 0, 0);
        break;
    case Opener::Wma:
        player_.Channel = BASS_WMA_StreamCreateFile(0, path, 0, 0, 0);
        break;
    case Opener::Net:
        player_.Channel = QuibAudio_StreamCreateURL(path, 0);
        break;
    case Opener::Cd:
        if (const std::optional<CdAddress> cd = ParseCdAddress(fileName))
            player_.Channel =
                QuibAudio_StreamCreateCD(cd->device.c_str(), static_cast<std::uint32_t>(cd->track));
        break;
    }
    if (player_.Channel == 0)
        return false;
    // Set before playback starts, so that the first sound already has the gain.
    if (options_.streamGain)
        BASS_ChannelSetAttribute(player_.Channel, QUIB_ATTRIB_GAIN, options_.streamGain(fileName));
    if (!BASS_ChannelPlay(player_.Channel, 0))
        return false;
    host_.SetSeekBarMax(
        static_cast<std::uint32_t>(BASS_ChannelGetLength(player_.Channel, QUIB_POS_BYTE)));
    // The host rides along as the user value so the callback needs no global.
    BASS_ChannelSetSync(player_.Channel, QUIB_SYNC_END, 0, &PlayerEngine::EndSyncProc, &host_);
    return true;
}

void PlayerEngine::ShowNowPlaying() {
    const std::string text = host_.CurrentNowPlayingText();
    // Counts code points, not bytes, so a letter of two bytes counts once: 20 letters give -180.
    host_.SetInfoBar(0, text, -(7 * bytes::CountCodePoints(text) + 40));
}

void PlayerEngine::FadeStep() {
    FadeLevel -= 2;
    SetVolume(FadeChannel, FadeLevel);
    if (FadeLevel <= 0) {
        FadeLevel = 0;
        BASS_ChannelStop(FadeChannel);
        BASS_StreamFree(FadeChannel);
        FadeTimer.SetEnabled(false);
        FadeChannel = 0;
    }
}

void PlayerEngine::PlayPause() {
    if (BASS_ChannelIsActive(player_.Channel) == QUIB_ACTIVE_PLAYING) {
        RampVolume = VolumeOf(player_.Channel);
        FadeLevel = RoundPercent(RampVolume);
        // Starts at the present volume and includes 0, so 0.80 takes 81 steps. The count is kept
        // in n, so a fade tick that changes FadeLevel meanwhile does not shift it.
        for (int n = FadeLevel; n >= 0; --n)
            RampStep(n);
        // Stopped but not freed: the handle stays current, and the next call can play it again.
        BASS_ChannelStop(player_.Channel);
    } else if (player_.Channel != 0) {
        // The stream's own volume is 0 after a pause ramp, so the target comes from the host.
        RampVolume = host_.MasterVolume();
        FadeLevel = RoundPercent(RampVolume);
        BASS_ChannelPlay(player_.Channel, 0);
        // FadeLevel is read afresh at each step; a fade tick handled meanwhile lowers this ramp's
        // end.
        for (int n = 0; n <= FadeLevel; ++n)
            RampStep(n);
    }
}

void PlayerEngine::RampStep(int percent) {
    host_.WaitRampStep();
    // Messages handled in an earlier step may have replaced the stream; the ramp goes on
    // with whatever stream is current.
    SetVolume(player_.Channel, percent);
    host_.ProcessMessages();
}

void PlayerEngine::EndSyncProc(QuibSyncHandle, QuibHandle channel, std::uint32_t, void* user) {
    // Runs off the UI thread, so it touches no engine state; the host must outlive the streams
    // that carry it.
    static_cast<PlayerHost*>(user)->PostTrackEnd(channel);
}

} // namespace quib
