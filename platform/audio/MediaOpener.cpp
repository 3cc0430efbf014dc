#include "platform/audio/MediaOpener.h"

#include "platform/audio/Decoder.h"
#include "platform/audio/MediaFile.h"

namespace quibaudio {

OpenedMedia OpenMedia(const std::string& path, OpenerKind kind, std::string& error) {
    OpenedMedia media;
    std::unique_ptr<MediaFile> file = MediaFile::Open(path, kind, error);
    if (!file)
        return media;
    media.facts = file->Facts();
    media.source = std::make_unique<Decoder>(std::move(file));
    return media;
}

} // namespace quibaudio
