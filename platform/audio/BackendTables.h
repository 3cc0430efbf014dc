#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/Resampler.h"
#include "platform/audio/SourceState.h"

#include <cstdint>
#include <memory>
#include <string>

// The tables the library's back ends hand over. Each back end is a shared
// object beside libquibaudio.so that exports one extern "C" function,
//     const Table* <entry>(uint32_t version);
// returning its table of that version, or nullptr when it has none. The
// library loads a back end only when it first needs it, so the player starts
// without FFmpeg mapped. Both sides are built from this tree by one compiler,
// so the tables pass C++ objects (owning raw pointers, std::string): they are
// no interface for anyone else. An entry never lets an exception out.
namespace quibaudio {

// libquibaudio-ffmpeg.so: demuxing and decoding of media files and network
// streams through FFmpeg.
struct FfmpegTable {
    static constexpr uint32_t kVersion = 1;
    static constexpr const char* kFile = "libquibaudio-ffmpeg.so";
    static constexpr const char* kEntry = "quib_ffmpeg_backend";

    uint32_t version;
    // Takes `input` over; a source (the caller's) with `facts` filled, or
    // nullptr with `error` set.
    FrameSource* (*openMedia)(ByteInput* input, OpenerKind kind, MediaFacts* facts,
                              std::string* error);
    // A live stream of `url` reporting into `state`; nullptr with `error` set.
    FrameSource* (*openNetStream)(const std::string* url, const std::shared_ptr<SourceState>* state,
                                  std::string* error);
};

// libquibaudio-swr.so: libswresample alone, so that a stream at another rate
// does not bring in FFmpeg's codecs.
struct ResamplerTable {
    static constexpr uint32_t kVersion = 1;
    static constexpr const char* kFile = "libquibaudio-swr.so";
    static constexpr const char* kEntry = "quib_swr_backend";

    uint32_t version;
    // A resampler (the caller's) from `rate` and `channels` to the output's
    // format; nullptr with `error` set.
    Resampler* (*make)(int rate, int channels, std::string* error);
};

} // namespace quibaudio
