#pragma once

#include "tests/tags/TempDir.h"

#include <taglib/apetag.h>
#include <taglib/mpegfile.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quibtest {

// Files of the playlist test media whose titles come from tags the player's
// own readers do not read, with the title and format name each must get.
struct TaggedCase {
    const char* file;
    const char* title;
    const char* format;
};
inline constexpr TaggedCase kTaggedCases[] = {
    {"id3v23.mp3", "Band - Song", "MP3"},
    {"id3v23-utf16.mp3", "Группа - Песня", "MP3"},
    {"id3v24.mp3", "Группа - Песня", "MP3"},
    {"id3v1-and-v2.mp3", "Band - Song", "MP3"},
    {"id3v1-cut.mp3", "Band - Thirty Characters Are Not Enough Here", "MP3"},
    {"UPPER.MP3", "Группа - Песня", "MP3"},
    {"tagged.flac", "Группа - Песня", "FLAC"},
    {"tagged.opus", "Группа - Песня", "Opus"},
    {"opus-inside.ogg", "Группа - Песня", "OGG"},
    {"tagged.m4a", "Группа - Песня", "AAC"},
    {"tagged.wv", "Группа - Песня", "WavPack"},
    {"info.wav", "Группа - Песня", "WAV"},
    {"plain.mp3", "plain", "MP3"},
    {"raw.aac", "raw", "AAC"},
    {"CLIP.MP4", "CLIP", "AAC"},
};

// A copy of plain.mp3 in dir with an APEv2 tag from TagLib's own writer
// (ffmpeg writes none on MP3 files): "Группа - Песня".
inline std::string ApeTaggedMp3(const TempDir& dir, const std::string& media) {
    std::ifstream in(media + "/plain.mp3", std::ios::binary);
    const std::string path =
        dir.Write("ape.mp3", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>()));
    TagLib::MPEG::File file(path.c_str(), false);
    file.APETag(true)->setTitle(TagLib::String("Песня", TagLib::String::UTF8));
    file.APETag(true)->setArtist(TagLib::String("Группа", TagLib::String::UTF8));
    file.save(TagLib::MPEG::File::APE);
    return path;
}

} // namespace quibtest
