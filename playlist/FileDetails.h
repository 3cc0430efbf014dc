#pragma once

#include <cstdint>
#include <string>

namespace quib {

// What the file information window shows of one file: its tags (through TagLib, and the
// playlist's own readers for a title it lacks) and what the audio library measures. Empty texts and
// zero numbers are unknown. The audio library must be initialised.
struct FileDetails {
    std::string path;
    bool exists = false;
    bool decodable = false; // the audio library could open it
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string genre;
    std::string trackNumber;
    std::string format; // the container, from the extension ("MP3", "OGG")
    std::string codec;  // the audio coding the library found ("MPEG Layer 3", "Vorbis")
    int seconds = 0;
    int bitRate = 0; // kbit/s: the headers' value, else the file's average
    int sampleRate = 0;
    int channels = 0;
    std::int64_t bytes = 0;
    std::string modified; // local time, "YYYY-MM-DD HH:MM:SS"
};

FileDetails ReadFileDetails(const std::string& path);

} // namespace quib
