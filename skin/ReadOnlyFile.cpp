/*
 * Reads a regular file through a POSIX descriptor: Open checks the file and notes its size, Seek
 * and Read move through it, and failures are thrown as errors that name the path. One object at a
 * time owns the descriptor, and -1 marks an object that has been moved from and has nothing to
 * close.
 */
#include "skin/ReadOnlyFile.h"

#include "skin/SkinFileError.h"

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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw FileOpenError(path + ": cannot open: " + ErrnoText());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The reason is saved first because close may overwrite errno.
        const std::string reason = ErrnoText();
        ::close(fd);
        throw FileOpenError(path + ": cannot query: " + reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileOpenError(path + ": not a regular file");
    }
    return ReadOnlyFile(path, fd, info.st_size);
}

ReadOnlyFile::ReadOnlyFile(std::string path, int fd, std::int64_t size)
    : path_(std::move(path))
    , fd_(fd)
    , size_(size) {}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : path_(std::move(other.path_))
    , fd_(std::exchange(other.fd_, -1))
    , size_(other.size_)
    , position_(other.position_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this test a self-assignment would close the descriptor it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        position_ = other.position_;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ReadOnlyFile::Seek(std::int64_t offset) {
    if (offset < 0 || ::lseek(fd_, offset, SEEK_SET) != offset) {
        throw FileReadError(path_ + ": cannot seek to offset " + std::to_string(offset));
    }
    position_ = offset;
}

// Loops because one read may deliver less than was asked. A result shorter than the buffer means
// the file ended: with 100 bytes left, a 150-byte buffer gets 100.
std::size_t ReadOnlyFile::Read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got = ::read(fd_, out.data() + done, out.size() - done);
        // A signal interrupted the call before any byte arrived, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // position_ moves only after the loop, so the bytes already read are added to give the
            // true offset.
            throw FileReadError(path_ + ": read failed at offset " +
                                std::to_string(position_ + static_cast<std::int64_t>(done)) + ": " +
                                ErrnoText());
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
}

} // namespace quib
