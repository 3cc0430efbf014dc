/*
 * Reads a skin's pictures from disk into a map keyed by bare file name and collects a text for
 * each thing that went wrong. LoadSkin first takes the .bmp files of the skin folder, then fills
 * in the expected names still lacking, then adds a few pictures from outside that folder. Callers
 * look pictures up through Get.
 */
#include "tools/skinpreview/SkinPreview.h"

#include "platform/gfx/BmpCodec.h"

#include <filesystem>
#include <string>

namespace quib::skinpreview {

namespace {

namespace fs = std::filesystem;
using gfx::Bitmap;

// The files the player loads from the skin folder.
const char* const kExpected[] = {
    "main.bmp",
    "Infobar_skin.bmp",
    "close.bmp",
    "StayonTop.bmp",
    "minimize.bmp",
    "PlayPauseBtn_skin.bmp",
    "PREVBTN_skin.bmp",
    "NEXTBTN_skin.bmp",
    "EQBTN_skin.bmp",
    "MUTEBTN_skin.bmp",
    "MENUBTN_skin.bmp",
    "Repeat__skin.bmp",
    "SHUFFLE_skin.bmp",
    "CapRadio_skin.bmp",
    "SleepBTN_skin.bmp",
    "Volumebar_skin.bmp",
    "Volumebar_sel.bmp",
    "SeekBar_skin.bmp",
    "SeekBar_sel.bmp",
    "Spectrum.bmp",
    "OPENBTN_skin.bmp",
    "STOPBTN_skin.bmp",
    "BRINFO_skin.bmp",
    "Time_skin.bmp",
    "menu.bmp",
    "PlsTopDock_skin.bmp",
    "PlsClose_skin.bmp",
    "PlsMenu_skin.bmp",
    "PlsLeftBar_skin.bmp",
    "PlsRightBar_skin.bmp",
    "TabCtrl_skin.bmp",
    "TCN_skin.bmp",
    "TCP_skin.bmp",
    "TopPanel_skin.bmp",
    "PlsBottomBar_skin.bmp",
    "BottomPanel_skin.bmp",
    "switch_on.bmp",
    "ActiveTab_skin.bmp",
    "CustomTab_skin.bmp",
    "PlaylistScroll_down.bmp",
    "PlaylistScroll_up.bmp",
    "PlaylistScroll_skin.bmp",
    "PlaylistScroll_thumb.bmp",
    "PlsLBrdr_skin.bmp",
    "PlsRBrdr_skin.bmp",
    "DelBtn_skin.bmp",
    "MiscBtn_skin.bmp",
    "AddBtn_skin.bmp",
    "SortBtn_skin.bmp",
    "plsmanbtn_skin.bmp",
    "PlsOpt_skin.bmp",
    "PrevPLS_skin.bmp",
    "NextPLS_skin.bmp",
    "QuickSearchBtn_skin.bmp",
};

// The name is entered even when decoding fails, so the later check for expected files does not
// report the same picture a second time as missing. Only BmpError is caught; other exceptions
// leave LoadSkin.
void Load(SkinFiles& skin, const fs::path& path) {
    const std::string name = path.filename().string();
    try {
        skin.pictures[name] = gfx::ReadBmpFile(path.string());
    } catch (const gfx::BmpError& e) {
        skin.problems.push_back(name + ": " + e.what());
        skin.pictures[name] = Bitmap();
    }
}

} // namespace

// Returns a reference, so an unknown name needs an object that outlives the call: the static empty
// bitmap.
const Bitmap& SkinFiles::Get(const std::string& name) const {
    static const Bitmap empty;
    const auto it = pictures.find(name);
    return it == pictures.end() ? empty : it->second;
}

SkinFiles LoadSkin(const std::string& programDir, const std::string& sideDir) {
    SkinFiles skin;
    const fs::path skinDir = fs::path(programDir) / "Skins" / "MainSkin";
    std::error_code ec;
    // The extension is compared exactly, so "main.BMP" is passed over and main.bmp then counts as
    // missing. If the folder cannot be opened, ec is set and the loop runs zero times.
    for (const auto& entry : fs::directory_iterator(skinDir, ec))
        if (entry.path().extension() == ".bmp")
            Load(skin, entry.path());
    if (ec)
        skin.problems.push_back(skinDir.string() + ": " + ec.message());
    for (const char* name : kExpected)
        if (!skin.pictures.count(name)) {
            skin.problems.push_back(std::string(name) + ": missing");
            skin.pictures[name] = Bitmap();
        }
    // These are optional: an absent one is not listed as a problem, but an unreadable one is.
    for (const fs::path& extra : {fs::path(programDir) / "Analog.bmp",
                                  fs::path(sideDir) / "splash.bmp", fs::path(sideDir) / "VUMM.bmp"})
        if (fs::exists(extra))
            Load(skin, extra);
    return skin;
}

} // namespace quib::skinpreview
