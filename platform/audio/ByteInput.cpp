/*
 * Serves a medium's bytes from a file on disk. OpenFileInput opens and checks the descriptor, then
 * moves it into a reader that owns it until destroyed. Reads name their own offset and leave the
 * descriptor's position alone, so they can come in any order.
 */
#include "platform/audio/ByteInput.h"

#include "platform/os/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quibaudio {

namespace {

class FileInput final : public ByteInput {
public:
    FileInput(os::UniqueFd fd, std::string path)
        : fd_(std::move(fd))
        , path_(std::move(path)) {}

    int64_t ReadAt(uint64_t offset, void* into, size_t size) override {
        for (;;) {
            const ssize_t got = ::pread(fd_.Get(), into, size, off_t(offset));
            if (got >= 0)
                return got;
            // A signal that interrupts the read before any byte arrives is not a read error: the
            // same range is asked for again.
            if (errno != EINTR)
                return -1;
        }
    }

    int64_t Size() override {
        struct stat st {};
        return ::fstat(fd_.Get(), &st) == 0 ? int64_t(st.st_size) : -1;
    }

    const std::string& Name() const override { return path_; }

private:
    os::UniqueFd fd_;
    std::string path_;
};

} // namespace

std::unique_ptr<ByteInput> OpenFileInput(const std::string& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO named like a song must not wait for a writer.
    os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) {
        error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // A directory also opens with O_RDONLY, so a successful open is not enough. Asking the
    // descriptor, not the path, checks the very file that will be read.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "\"" + path + "\" is not a regular file";
        return nullptr;
    }
    return std::make_unique<FileInput>(std::move(fd), path);
}

} // namespace quibaudio
