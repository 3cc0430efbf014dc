#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quib {

inline constexpr const char* kDefaultSkin = "MainSkin";

// A skin found on disk: its folder name and the folder itself (ending in '/').
struct SkinEntry {
    std::string name;
    std::string folder;
    bool user = false; // found among the user's skins rather than the program's
    friend bool operator==(const SkinEntry&, const SkinEntry&) = default;
};

// $XDG_DATA_HOME/quib/Skins/ (or ~/.local/share/quib/Skins/ without it), ending in '/'.
std::string UserSkinsFolder();

// Every folder under programFolder + "Skins/" and under userSkins, by name; a user's skin
// named like one of the program's is left out (the program's own stays the one of that
// name). Folders that cannot be listed are skipped.
std::vector<SkinEntry> FindSkins(const std::string& programFolder, const std::string& userSkins);

// The skin of that name among FindSkins, or nothing.
std::optional<SkinEntry> FindSkin(const std::string& programFolder, const std::string& userSkins,
                                  const std::string& name);

// The pictures both windows cannot be built without, by file name.
const std::vector<std::string>& RequiredSkinFiles();

// The first required picture of folder (ending in '/') that is missing or no readable BMP,
// and why (in English, for logs), or nothing when the skin is whole.
struct SkinDefect {
    std::string file;
    std::string reason;
};
std::optional<SkinDefect> FindSkinDefect(const std::string& folder);
// The same as one text: "main.bmp: ...".
std::optional<std::string> SkinProblem(const std::string& folder);

} // namespace quib
