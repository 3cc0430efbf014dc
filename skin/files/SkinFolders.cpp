/*
 * Lists the skins found in two folders and tells whether a skin is complete by loading its
 * pictures. One helper appends the subfolders of a base folder to a shared list; it runs for the
 * program's folder first and the user's second, and that order decides who keeps a name found in
 * both. Lookup by name searches the same merged list. Nothing found is kept between calls, so each
 * one reads the disk again.
 */
#include "skin/files/SkinFolders.h"

#include "skin/files/BitmapFiles.h"
#include "skin/files/SkinFileError.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace quib {

namespace fs = std::filesystem;

namespace {

void Collect(const std::string& base, bool user, std::vector<SkinEntry>& skins) {
    std::error_code error;
    fs::directory_iterator it(base, error);
    if (error)
        return;
    for (const fs::directory_entry& entry : it) {
        std::error_code kind;
        if (!entry.is_directory(kind))
            continue;
        const std::string name = entry.path().filename().string();
        // Dot folders stay out, which also hides the installer's ".install-0" style scratch
        // folders while a copy is under way.
        if (name.empty() || name.front() == '.')
            continue;
        // Names are compared exactly, so "Blue" and "blue" count as two skins.
        const bool taken = std::any_of(skins.begin(), skins.end(),
                                       [&](const SkinEntry& s) { return s.name == name; });
        if (!taken)
            skins.push_back({name, entry.path().string() + "/", user});
    }
}

} // namespace

std::string UserSkinsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute path counts here: an unset, empty or relative value falls through to HOME,
    // and without that to /tmp.
    if (data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/quib/Skins/";
}

std::vector<SkinEntry> FindSkins(const std::string& programFolder, const std::string& userSkins) {
    std::vector<SkinEntry> skins;
    Collect(programFolder + "Skins/", false, skins);
    Collect(userSkins, true, skins);
    std::sort(skins.begin(), skins.end(),
              [](const SkinEntry& a, const SkinEntry& b) { return a.name < b.name; });
    return skins;
}

std::optional<SkinEntry> FindSkin(const std::string& programFolder, const std::string& userSkins,
                                  const std::string& name) {
    for (SkinEntry& skin : FindSkins(programFolder, userSkins))
        if (skin.name == name)
            return skin;
    return std::nullopt;
}

const std::vector<std::string>& RequiredSkinFiles() {
    static const std::vector<std::string> files = {
        "main.bmp",
        "Infobar_skin.bmp",
        "Time_skin.bmp",
        "Spectrum.bmp",
        "SeekBar_skin.bmp",
        "SeekBar_sel.bmp",
        "Volumebar_skin.bmp",
        "Volumebar_sel.bmp",
        "PlsTopDock_skin.bmp",
        "PlsLeftBar_skin.bmp",
        "PlsRightBar_skin.bmp",
        "PlsLBrdr_skin.bmp",
        "PlsRBrdr_skin.bmp",
        "ActiveTab_skin.bmp",
        "CustomTab_skin.bmp",
        "PlaylistScroll_up.bmp",
        "PlaylistScroll_down.bmp",
        "PlaylistScroll_skin.bmp",
        "PlaylistScroll_thumb.bmp",
    };
    return files;
}

std::optional<SkinDefect> FindSkinDefect(const std::string& folder) {
    for (const std::string& file : RequiredSkinFiles()) {
        try {
            // The picture is really loaded, not just looked for. Only SkinFileError becomes a
            // defect; any other exception passes on to the caller.
            if (LoadBitmapFile(folder + file).Empty())
                return SkinDefect{file, "the picture is empty"};
        } catch (const SkinFileError& e) {
            return SkinDefect{file, e.what()};
        }
    }
    return std::nullopt;
}

std::optional<std::string> SkinProblem(const std::string& folder) {
    const std::optional<SkinDefect> defect = FindSkinDefect(folder);
    return defect ? std::optional<std::string>(defect->file + ": " + defect->reason) : std::nullopt;
}

} // namespace quib
