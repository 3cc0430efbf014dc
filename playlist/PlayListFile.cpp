/*
 * Picks a playlist reader by the file's extension and hands it the file's whole bytes and its
 * folder. Writing builds the full text first and only then replaces the file.
 */
#include "playlist/PlayListFile.h"

#include "playlist/FileReplace.h"
#include "playlist/M3uReader.h"
#include "playlist/PlsReader.h"
#include "playlist/XspfReader.h"

#include <filesystem>

namespace quib {

namespace {

// Folds only A to Z, so the result does not depend on the locale: "a.M3U8" gives ".m3u8", while a
// file named just ".pls" has no extension.
std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

} // namespace

bool IsPlayListFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == ".m3u" || ext == ".m3u8" || ext == ".pls" || ext == ".xspf";
}

std::optional<PlayListEntries> ReadPlayListFile(const std::string& path) {
    std::string bytes;
    if (!IsPlayListFile(path) || !ReadWholeFile(path, kMaxPlayListFileBytes, bytes))
        return std::nullopt;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string ext = LowerExtension(path);
    if (ext == ".pls")
        return ReadPls(bytes, folder);
    if (ext == ".xspf")
        return ReadXspf(bytes, folder);
    // Only .m3u and .m3u8 get this far, so a type added to IsPlayListFile needs its own branch
    // above.
    return ReadM3u(bytes, folder, ext == ".m3u8");
}

std::string WritePlayListFile(const std::string& path, const PlayListEntries& entries,
                              PlayListFormat format) {
    return ReplaceFileContents(path, PlayListText(entries, path, format));
}

} // namespace quib
