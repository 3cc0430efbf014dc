#pragma once

#include <cstdint>
#include <string>

namespace quib {

// An archive entry larger than this (as declared or as it really inflates) is refused.
inline constexpr std::uint64_t kMaxSkinEntryBytes = 64ull << 20;
// A skin larger than this in all is refused.
inline constexpr std::uint64_t kMaxSkinBytes = 256ull << 20;
inline constexpr int kMaxSkinFiles = 500;

// Why an installation was refused.
enum class SkinRefusal {
    None,
    Unreadable,     // not a folder, or no archive libzip can read, or an entry that is damaged
    OutsideFolder,  // an entry with an absolute path or a ".." part
    TooLarge,       // an entry, or the whole, larger than a skin may be
    NoName,         // no usable folder name for the skin
    MissingPicture, // a picture both windows need is missing or unreadable
    CannotWrite,    // the user's skins folder cannot take it
};

struct SkinInstall {
    bool ok = false;
    std::string name; // the installed skin's folder name
    SkinRefusal refusal = SkinRefusal::None;
    std::string file;    // the entry or picture at fault, when there is one
    std::string problem; // why not, in English, for logs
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
