#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

namespace os {

// What a whole-buffer read or write moved, and whether it stopped on a failed call (errno
// then says why). Interrupted calls are retried.
struct Transfer {
    std::size_t done = 0;
    bool failed = false;
};

// Reads until `size` bytes are in or the file ends.
inline Transfer ReadFully(int fd, std::uint8_t* into, std::size_t size) {
    Transfer t;
    while (t.done < size) {
        const ssize_t got = ::read(fd, into + t.done, size - t.done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            t.failed = true;
            break;
        }
        if (got == 0)
            break;
        t.done += static_cast<std::size_t>(got);
    }
    return t;
}

inline Transfer WriteFully(int fd, const void* from, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(from);
    Transfer t;
    while (t.done < size) {
        const ssize_t n = ::write(fd, bytes + t.done, size - t.done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            t.failed = true;
            break;
        }
        t.done += static_cast<std::size_t>(n);
    }
    return t;
}

} // namespace os
