#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"

#include <memory>
#include <string>

namespace quibaudio {

// An opened medium: what its headers say and where its frames come from.
struct OpenedMedia {
    MediaFacts facts;
    std::unique_ptr<FrameSource> source;
};

// Opens `path` with the first decoder that takes it and the opener `kind`;
// nullptr-sourced with `error` set when none does.
OpenedMedia OpenMedia(const std::string& path, OpenerKind kind, std::string& error);

// The same for bytes from `input`, which the opened medium keeps reading.
OpenedMedia OpenMedia(std::unique_ptr<ByteInput> input, OpenerKind kind, std::string& error);

// Opens `input` with a decoder that needs no FFmpeg (MPEG audio, WAVE, FLAC), which
// then owns it; nullptr-sourced, with `input` left in place, when none takes it.
OpenedMedia OpenWithoutFfmpeg(std::unique_ptr<ByteInput>& input);

} // namespace quibaudio
