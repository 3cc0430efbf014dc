/*
 * Reads the tags, measurements and file facts of single media files and checks what is left at
 * zero, empty or false when a file cannot be decoded or found.
 */
#include "playlist/FileDetails.h"

#include <gtest/gtest.h>

#include <string>

using namespace quib;

namespace {

// The audio library is initialised on its null output by this binary's environment.
const std::string kFiles = QUIB_PLAYLIST_MEDIA;

TEST(FileDetailsTest, TagsAndMeasurementsOfOneFile) {
    const FileDetails d = ReadFileDetails(kFiles + "/album.flac");
    EXPECT_TRUE(d.exists);
    EXPECT_TRUE(d.decodable);
    EXPECT_EQ(d.title, "Песня");
    EXPECT_EQ(d.artist, "Группа");
    EXPECT_EQ(d.album, "Альбом");
    EXPECT_EQ(d.year, "1999");
    EXPECT_EQ(d.genre, "Rock");
    EXPECT_EQ(d.trackNumber, "7");
    EXPECT_EQ(d.format, "FLAC");
    EXPECT_EQ(d.codec, "FLAC");
    EXPECT_EQ(d.seconds, 3);
    EXPECT_EQ(d.sampleRate, 44100);
    EXPECT_EQ(d.channels, 2);
    EXPECT_GT(d.bitRate, 0);
    EXPECT_GT(d.bytes, 0);
    // Only the length of the text is checked, because the time itself depends on when the media
    // file was written on this machine.
    EXPECT_EQ(d.modified.size(), 19u) << d.modified;
}

TEST(FileDetailsTest, WhatCannotBeReadStaysUnknown) {
    const FileDetails text = ReadFileDetails(kFiles + "/text.mp3");
    EXPECT_TRUE(text.exists);
    EXPECT_FALSE(text.decodable);
    EXPECT_EQ(text.seconds, 0);
    EXPECT_EQ(text.codec, "");
    // The format is still reported for contents that do not decode, while the codec stays empty.
    EXPECT_EQ(text.format, "MP3");

    const FileDetails missing = ReadFileDetails(kFiles + "/no-such-file.mp3");
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.decodable);
    EXPECT_EQ(missing.bytes, 0);
    EXPECT_EQ(ReadFileDetails("").exists, false);
    // The path exists on disk, yet exists is false for it.
    EXPECT_EQ(ReadFileDetails(kFiles).exists, false) << "a folder is no file";
}

} // namespace
