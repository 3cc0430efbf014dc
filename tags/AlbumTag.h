#pragma once

#include <string>

namespace quib {

// The album name in the file's tags (ID3v2, ID3v1, Vorbis comments, APE, MP4, ASF...) read
// through TagLib, as UTF-8; "" when there is none or the file cannot be read.
std::string ReadAlbumTag(const std::string& fileName);

} // namespace quib
