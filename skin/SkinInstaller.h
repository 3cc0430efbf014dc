#pragma once

#include <cstdint>
#include <string>

namespace quib {

// An archive entry larger than this (as declared or as it really inflates) is refused.
inline constexpr std::uint64_t kMaxSkinEntryBytes = 64ull << 20;
// A skin larger than this in all is refused.
inline constexpr std::uint64_t kMaxSkinBytes = 256ull << 20;
inline constexpr int kMaxSkinFiles = 500;

struct SkinInstall {
    bool ok = false;
    std::string name;    // the installed skin's folder name
    std::string problem; // why not, in English, naming the file at fault
};

// Copies the skin in folder `source` (its regular files; links and subfolders are left
// out) into userSkins + its folder name, replacing a user's skin of that name. The copy is
// made beside the target and checked for the required pictures before it takes its place,
// so a refused skin leaves nothing behind and the old one whole.
SkinInstall InstallSkinFolder(const std::string& source, const std::string& userSkins);

// The same from a ZIP archive: its files lie either at the top (the skin is named after the
// archive) or all in one top folder (named after that). Refused whole: entries with an
// absolute path or a ".." part, entries of more than kMaxSkinEntryBytes, more than
// kMaxSkinBytes or kMaxSkinFiles in all, an archive libzip cannot read.
SkinInstall InstallSkinZip(const std::string& zipPath, const std::string& userSkins);

} // namespace quib
