#include "app/TrackTags.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace quib {

TrackTags ReadTrackTags(const std::string& fileName) {
    // No audio properties: only the tags are wanted, and reading them is quick.
    const TagLib::FileRef file(fileName.c_str(), false);
    TrackTags tags;
    if (file.isNull() || !file.tag())
        return tags;
    const TagLib::Tag& tag = *file.tag();
    tags.title = tag.title().to8Bit(true);
    tags.artist = tag.artist().to8Bit(true);
    tags.album = tag.album().to8Bit(true);
    return tags;
}

} // namespace quib
