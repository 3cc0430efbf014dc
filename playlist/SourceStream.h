#pragma once

#include "platform/audio/quibaudio.h"
#include "tags/FileSource.h"

#include <cstdint>
#include <string>

namespace quib {

// A stream of the audio library that reads an open FileSource's descriptor
// instead of opening the file again; freed with this object, which the
// FileSource must outlive. Its reads are preads at a position of its own,
// apart from the FileSource's read-ahead block, so the two never disturb
// each other (the library's decoder thread reads while the stream lives).
class SourceStream {
public:
    // One of the library's openers over procs: BASS_StreamCreateFileUser or
    // an add-on's (AAC, MP4, WMA).
    using Opener = QuibHandle (*)(uint32_t system, uint32_t flags, const QuibFileProcs* procs,
                                  void* user);

    // fileName names the medium for the library (its extension is a format hint).
    SourceStream(const FileSource& file, const std::string& fileName, Opener open);
    ~SourceStream();
    SourceStream(const SourceStream&) = delete;
    SourceStream& operator=(const SourceStream&) = delete;

    // 0 when the library could not open the medium.
    QuibHandle Handle() const { return handle_; }

    // The opener a file's extension picks, as the player's own opening does:
    // MP4 for .mp4/.m4a, AAC for .aac, WMA for .wma, any other format else.
    static Opener OpenerFor(const std::string& extension);

private:
    static int64_t Length(void* self);
    static int64_t Read(void* buffer, uint32_t length, void* self);
    static QuibBool Seek(uint64_t offset, void* self);

    int fd_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    QuibHandle handle_ = 0;
};

} // namespace quib
