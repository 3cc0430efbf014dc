/*
 * Opens a regular file and serves reads at any offset through pread, which leaves the descriptor's
 * own file position alone. ReadAt answers small requests from one cached block and hands large
 * ones straight to ReadFromFile. No read goes past the size taken in Open.
 */
#include "tags/FileSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quib {

bool FileSource::Open(const std::string& fileName) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which the
    // S_ISREG test then refuses.
    os::UniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen())
        return false;
    struct stat st {};
    const bool statted = ::fstat(fd.Get(), &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int error = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        // Closed before errno is set, since closing may overwrite the reason the caller is to find
        // there.
        fd.Reset();
        errno = error;
        return false;
    }
    // Members change only from here on, so a failed Open leaves an earlier file in use. The cached
    // block must go, as it holds the earlier file's bytes.
    fd_ = std::move(fd);
    size_ = static_cast<std::uint64_t>(st.st_size);
    modifiedNs_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    block_.clear();
    blockStart_ = 0;
    return true;
}

namespace {
constexpr std::size_t kBlockSize = 8192;
}

std::size_t FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
    // An empty buffer may have no storage at all for memcpy and memset.
    if (buffer.empty())
        return 0;
    std::size_t done = 0;
    if (buffer.size() >= kBlockSize) {
        done = ReadFromFile(offset, buffer.data(), buffer.size());
    } else {
        // Written with subtractions behind the offset test, so that a huge offset cannot overflow
        // a sum.
        const bool cached = offset >= blockStart_ && offset - blockStart_ <= block_.size() &&
                            buffer.size() <= block_.size() - (offset - blockStart_);
        if (!cached && offset < size_) {
            block_.resize(kBlockSize);
            // Shrunk to what was read, so block_.size() counts valid bytes only: at offset 9000 of
            // a 10000-byte file it becomes 1000.
            block_.resize(ReadFromFile(offset, block_.data(), kBlockSize));
            blockStart_ = offset;
        }
        // Not simply `cached`: near the end of the file the block may hold just part of the
        // request. 20 bytes asked at 9990 of 10000 give 10, and zeros follow.
        if (offset >= blockStart_ && offset - blockStart_ < block_.size()) {
            const std::size_t at = static_cast<std::size_t>(offset - blockStart_);
            done = std::min(buffer.size(), block_.size() - at);
            std::memcpy(buffer.data(), block_.data() + at, done);
        }
    }
    std::memset(buffer.data() + done, 0, buffer.size() - done);
    return done;
}

std::size_t FileSource::ReadFromFile(std::uint64_t offset, std::uint8_t* buffer,
                                     std::size_t count) {
    std::size_t done = 0;
    while (fd_.IsOpen() && done < count && offset + done < size_) {
        ssize_t n =
            ::pread(fd_.Get(), buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // An error, or an end of file earlier than size_ says, ends the read with a short count.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace quib
