// The FFmpeg back end, libquibaudio-ffmpeg.so: media files and network
// streams demuxed and decoded by FFmpeg.
#include "platform/audio/BackendTables.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/MediaFile.h"
#include "platform/audio/NetSource.h"

#include <cstdlib>
#include <exception>

namespace quibaudio {

namespace {

// A header may declare tables of any size (a 2 KB MP4 asked for 650 MB); no
// FFmpeg allocation may exceed what the longest real file needs.
constexpr size_t kMaxFfmpegAllocation = size_t(128) << 20;

void SetUpFfmpeg() {
    if (!std::getenv("QUIB_AUDIO_LOG"))
        av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(kMaxFfmpegAllocation);
}

FrameSource* OpenMediaEntry(ByteInput* input, OpenerKind kind, MediaFacts* facts,
                            std::string* error) {
    std::unique_ptr<ByteInput> owned(input);
    try {
        std::unique_ptr<MediaFile> file = MediaFile::Open(std::move(owned), kind, *error);
        if (!file)
            return nullptr;
        *facts = file->Facts();
        return new Decoder(std::move(file));
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

FrameSource* OpenNetStreamEntry(const std::string* url, const std::shared_ptr<SourceState>* state,
                                std::string* error) {
    try {
        return new NetSource(*url, *state);
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}

constexpr FfmpegTable kTable{FfmpegTable::kVersion, &OpenMediaEntry, &OpenNetStreamEntry};

} // namespace

} // namespace quibaudio

extern "C" __attribute__((visibility("default"))) const quibaudio::FfmpegTable*
quib_ffmpeg_backend(uint32_t version) {
    if (version != quibaudio::FfmpegTable::kVersion)
        return nullptr;
    static const bool setUp = (quibaudio::SetUpFfmpeg(), true);
    (void)setUp;
    return &quibaudio::kTable;
}
