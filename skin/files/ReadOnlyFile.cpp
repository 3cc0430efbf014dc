/*
 * Wraps a file descriptor for reading regular files and turns system errors into exceptions that
 * name the path. Open takes the size once; Seek and Read then keep position_ in step with the
 * descriptor, so the offset is known without a system call.
 */
#include "skin/files/ReadOnlyFile.h"

#include "platform/os/Transfer.h"
#include "skin/files/SkinFileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quib {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

} // namespace

ReadOnlyFile ReadOnlyFile::Open(const std::string& path) {
    os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        throw FileOpenError(path + ": cannot open: " + ErrnoText());
    }
    struct stat info {};
    // Asked of the open descriptor and not of the path, so type and size belong to the very file
    // that will be read.
    if (::fstat(fd.Get(), &info) != 0) {
        throw FileOpenError(path + ": cannot query: " + ErrnoText());
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileOpenError(path + ": not a regular file");
    }
    return ReadOnlyFile(path, std::move(fd), info.st_size);
}

ReadOnlyFile::ReadOnlyFile(std::string path, os::UniqueFd fd, std::int64_t size)
    : path_(std::move(path))
    , fd_(std::move(fd))
    , size_(size) {}

void ReadOnlyFile::Seek(std::int64_t offset) {
    if (offset < 0 || ::lseek(fd_.Get(), offset, SEEK_SET) != offset) {
        throw FileReadError(path_ + ": cannot seek to offset " + std::to_string(offset));
    }
    position_ = offset;
}

std::size_t ReadOnlyFile::Read(std::span<std::uint8_t> out) {
    const os::Transfer read = os::ReadFully(fd_.Get(), out.data(), out.size());
    if (read.failed) {
        throw FileReadError(path_ + ": read failed at offset " +
                            std::to_string(position_ + static_cast<std::int64_t>(read.done)) +
                            ": " + ErrnoText());
    }
    // Advanced by the count really read, which may be less than was asked for, so a short read
    // leaves the position right too.
    position_ += static_cast<std::int64_t>(read.done);
    return read.done;
}

} // namespace quib
