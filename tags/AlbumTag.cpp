#include "tags/AlbumTag.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace quib {

std::string ReadAlbumTag(const std::string& fileName) {
    // Only the tags: the audio properties would make TagLib walk the stream.
    const TagLib::FileRef file(fileName.c_str(), false);
    if (file.isNull() || !file.tag())
        return {};
    return file.tag()->album().to8Bit(true);
}

} // namespace quib
