#include "platform/audio/MediaOpener.h"

#include "platform/audio/Backends.h"
#include "platform/audio/FlacSource.h"
#include "platform/audio/MediaHead.h"
#include "platform/audio/Mpg123Source.h"
#include "platform/audio/WavSource.h"

#include <array>

namespace quibaudio {

namespace {

// One decoder's opener: takes `input` (moves it out) only when it opens the
// medium; otherwise leaves it for the next one and says why in `error`.
using Opener = OpenedMedia (*)(std::unique_ptr<ByteInput>& input, OpenerKind kind,
                               std::string& error);

// The add-on openers take only the formats FFmpeg's decoders give them, so
// the decoders without FFmpeg serve the plain opener alone.
OpenedMedia OpenNative(std::unique_ptr<ByteInput>& input, OpenerKind kind, std::string&) {
    return kind == OpenerKind::Any ? OpenWithoutFfmpeg(input) : OpenedMedia{};
}

// FFmpeg's back end is loaded here, on the opening thread, when the first
// medium no other decoder takes is opened.
OpenedMedia OpenWithFfmpeg(std::unique_ptr<ByteInput>& input, OpenerKind kind, std::string& error) {
    OpenedMedia media;
    const FfmpegTable* ffmpeg = FfmpegBackend(error);
    if (!ffmpeg)
        return media;
    media.source.reset(ffmpeg->openMedia(input.release(), kind, &media.facts, &error));
    return media;
}

// Tried in order; FFmpeg, which takes nearly anything, comes last.
constexpr std::array<Opener, 2> kOpeners = {&OpenNative, &OpenWithFfmpeg};

} // namespace

OpenedMedia OpenWithoutFfmpeg(std::unique_ptr<ByteInput>& input) {
    OpenedMedia media;
    const MediaHead head = ReadMediaHead(*input);
    switch (SniffHeadFormat(head)) {
    case HeadFormat::Mpeg:
        media.source = Mpg123Source::Open(input, head, media.facts);
        break;
    case HeadFormat::Wave:
        media.source = WavSource::Open(input, head, media.facts);
        break;
    case HeadFormat::Flac:
        media.source = FlacSource::Open(input, head, media.facts);
        break;
    case HeadFormat::Other:
        break;
    }
    return media;
}

OpenedMedia OpenMedia(std::unique_ptr<ByteInput> input, OpenerKind kind, std::string& error) {
    for (Opener open : kOpeners) {
        if (!input)
            break;
        OpenedMedia media = open(input, kind, error);
        if (media.source)
            return media;
    }
    return {};
}

OpenedMedia OpenMedia(const std::string& path, OpenerKind kind, std::string& error) {
    std::unique_ptr<ByteInput> input = OpenFileInput(path, error);
    if (!input)
        return {};
    return OpenMedia(std::move(input), kind, error);
}

} // namespace quibaudio
