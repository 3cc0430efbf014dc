#pragma once

#include <string>

namespace quib {

// The title, artist and album a media file's own tags give, for the desktop's media
// controls; empty texts where the file has none or cannot be read. UTF-8.
struct TrackTags {
    std::string title;
    std::string artist;
    std::string album;
};

TrackTags ReadTrackTags(const std::string& fileName);

} // namespace quib
