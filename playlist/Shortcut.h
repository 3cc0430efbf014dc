#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quib {

// The target paths a Windows shell link (.lnk) stores, as UTF-8 with '/' for
// '\': LinkInfo's local base path joined with its common path suffix, and the
// relative path of the string data. Either may be empty.
struct ShortcutPaths {
    std::string LocalPath;
    std::string RelativePath;
};

// Parses the bytes of a shell link; nothing when they are not one or any
// offset, size or count points outside them.
std::optional<ShortcutPaths> ParseShortcut(std::span<const std::uint8_t> bytes);

// The file a shortcut points to, or "" for a missing, damaged or non-shortcut
// file. Only extracts a path: follows one level, opens nothing but LinkFile.
// A path on a drive letter ("C:\Music\a.mp3") is taken from the root of this
// file system ("/Music/a.mp3"), the way Wine maps its drive Z:. The local path
// is preferred, the relative one (against the shortcut's folder) used when
// only it names an existing file or the local one is absent.
std::string ResolveShortcut(const std::string& LinkFile);

} // namespace quib
