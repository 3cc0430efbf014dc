#include "platform/audio/ByteInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quibaudio {

namespace {

class FileInput final : public ByteInput {
public:
    FileInput(int fd, std::string path)
        : fd_(fd)
        , path_(std::move(path)) {}
    ~FileInput() override { ::close(fd_); }
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    int64_t ReadAt(uint64_t offset, void* into, size_t size) override {
        for (;;) {
            const ssize_t got = ::pread(fd_, into, size, off_t(offset));
            if (got >= 0)
                return got;
            if (errno != EINTR)
                return -1;
        }
    }

    int64_t Size() override {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
    }

    const std::string& Name() const override { return path_; }

private:
    int fd_;
    std::string path_;
};

} // namespace

std::unique_ptr<ByteInput> OpenFileInput(const std::string& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO named like a song must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "\"" + path + "\" is not a regular file";
        return nullptr;
    }
    return std::make_unique<FileInput>(fd, path);
}

} // namespace quibaudio
