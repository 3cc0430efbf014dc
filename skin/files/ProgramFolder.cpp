/*
 * Finds the folder the program runs from and builds skin paths on it. The folder is kept in one
 * static value that ProgramFolder fills on first use and OverrideProgramFolder replaces; with an
 * override made before the first use, the executable's link is never read.
 */
#include "skin/files/ProgramFolder.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quib {

namespace {

std::string ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            throw std::system_error(errno, std::generic_category(), "readlink /proc/self/exe");
        }
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer may hold a cut path and the call is repeated with twice the room, 512
        // after 256.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string>& Stored() {
    static std::optional<std::string> folder;
    return folder;
}

} // namespace

std::string FolderOf(std::string_view executablePath) {
    std::size_t slash = executablePath.rfind('/');
    if (slash == std::string_view::npos) {
        return "./";
    }
    return std::string(executablePath.substr(0, slash + 1));
}

const std::string& ProgramFolder() {
    std::optional<std::string>& folder = Stored();
    if (!folder) {
        folder = FolderOf(ExecutablePath());
    }
    return *folder;
}

void OverrideProgramFolder(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    Stored() = std::move(folder);
}

std::string SkinPath(std::string_view fileName) {
    std::string path = ProgramFolder();
    path += "Skins/MainSkin/";
    path += fileName;
    return path;
}

} // namespace quib
