/*
 * Replaces a file's contents in one step and reads small files whole. ReplaceFileContents writes
 * and syncs a temporary file in the target's folder, then renames it over the target, so a reader
 * finds either the old content or the new. RewriteInPlace is the fallback for a folder that takes
 * no new file. Errors travel as texts built from errno.
 */
#include "playlist/FileReplace.h"

#include "platform/os/Transfer.h"
#include "platform/os/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

// Reads errno, so it has to run before any other call that may change it.
std::string Failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAndSync(int fd, std::string_view bytes) {
    const os::Transfer t = os::WriteFully(fd, bytes.data(), bytes.size());
    return !t.failed && ::fsync(fd) == 0;
}

std::string RewriteInPlace(const std::string& path, std::string_view bytes) {
    // There is no O_CREAT, so this only rewrites an existing file; its old content is gone once
    // open succeeds.
    os::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!fd.IsOpen())
        return Failure("cannot write", path);
    if (!WriteAndSync(fd.Get(), bytes) || !fd.Close())
        return Failure("cannot write", path);
    return {};
}

} // namespace

std::string ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept: "lists/a.m3u" gives "lists/". The temporary file must share the target's
    // file system, because rename cannot cross to another.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string temp = folder + ".quib-XXXXXX";
    os::UniqueFd fd(::mkstemp(temp.data()));
    if (!fd.IsOpen())
        return ::access(path.c_str(), W_OK) == 0 ? RewriteInPlace(path, bytes)
                                                 : Failure("cannot write", path);
    struct stat old {};
    // mkstemp creates the file with mode 0600, so the old file's permission bits are carried over;
    // a new file gets 0644.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd.Get(), mode) != 0 || !WriteAndSync(fd.Get(), bytes) || !fd.Close()) {
        // The text is made before unlink, which could overwrite errno.
        const std::string problem = Failure("cannot write", temp);
        ::unlink(temp.c_str());
        return problem;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string problem = Failure("cannot replace", path);
        ::unlink(temp.c_str());
        return problem;
    }
    return {};
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& into) {
    os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > maxBytes)
        return false;
    into.resize(static_cast<std::size_t>(st.st_size));
    const os::Transfer t =
        os::ReadFully(fd.Get(), reinterpret_cast<std::uint8_t*>(into.data()), into.size());
    if (t.failed)
        return false;
    // A file that shrank after fstat yields fewer bytes; the unread tail is cut off.
    into.resize(t.done);
    return true;
}

} // namespace quib
