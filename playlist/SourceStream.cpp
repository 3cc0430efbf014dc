/*
 * Lets the audio library play from a descriptor that is already open. The constructor hands the
 * chosen opener a table of static callbacks with this object as their user pointer, and the
 * callbacks work on its size and read position. The object therefore has to stay in place until
 * the stream is freed.
 */
#include "playlist/SourceStream.h"

#include <cerrno>

#include <unistd.h>

namespace quib {

SourceStream::SourceStream(const FileSource& file, const std::string& fileName, Opener open)
    : fd_(file.Descriptor())
    , size_(file.Size()) {
    // close stays unset: the FileSource owns the descriptor.
    const QuibFileProcs procs{nullptr, &SourceStream::Length, &SourceStream::Read,
                              &SourceStream::Seek, fileName.c_str()};
    // The descriptor, size and position are set by now, so the opener may already call back.
    handle_ = open(QUIB_STREAMFILE_NOBUFFER, 0, &procs, this);
}

SourceStream::~SourceStream() {
    if (handle_ != 0)
        BASS_StreamFree(handle_);
}

SourceStream::Opener SourceStream::OpenerFor(const std::string& extension) {
    // The comparison is exact: the extension needs its dot and lower case, and ".MP4" gets the
    // general opener.
    if (extension == ".mp4" || extension == ".m4a")
        return &BASS_MP4_StreamCreateFileUser;
    if (extension == ".aac")
        return &BASS_AAC_StreamCreateFileUser;
    if (extension == ".wma")
        return &BASS_WMA_StreamCreateFileUser;
    return &BASS_StreamCreateFileUser;
}

int64_t SourceStream::Length(void* self) {
    return static_cast<int64_t>(static_cast<SourceStream*>(self)->size_);
}

int64_t SourceStream::Read(void* buffer, uint32_t length, void* opaque) {
    auto* self = static_cast<SourceStream*>(opaque);
    for (;;) {
        const ssize_t got = ::pread(self->fd_, buffer, length, static_cast<off_t>(self->position_));
        // Zero at the end of the file is returned as it is; only an interrupted read is repeated.
        if (got >= 0) {
            self->position_ += static_cast<std::uint64_t>(got);
            return got;
        }
        if (errno != EINTR)
            return -1;
    }
}

QuibBool SourceStream::Seek(uint64_t offset, void* self) {
    // The offset is not checked against the size; after a seek past the end the next read returns
    // 0.
    static_cast<SourceStream*>(self)->position_ = offset;
    return 1;
}

} // namespace quib
