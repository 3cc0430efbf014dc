/*
 * Gathers the pictures of all the art modules into one list, looks up a single one by name and
 * maps a picture's place to its folder.
 */
#include "tools/skinart/SkinArt.h"

#include "tools/skinart/AppIconPictures.h"
#include "tools/skinart/ExtraArt.h"
#include "tools/skinart/GlyphArt.h"
#include "tools/skinart/MainWindowArt.h"
#include "tools/skinart/PlaylistArt.h"

namespace quib::skinart {

std::vector<Picture> RenderAllPictures() {
    std::vector<Picture> pictures;
    AddMainWindowPictures(pictures);
    AddGlyphPictures(pictures);
    AddMenuPicture(pictures);
    AddPlaylistPictures(pictures);
    AddMeterPictures(pictures);
    AddSplashPicture(pictures);
    AddAppIconPictures(pictures);
    AddCreditsPicture(pictures);
    return pictures;
}

// Renders the whole set to find one name; the first match wins, whatever its place. p refers into
// the list, so std::move is needed to hand the picture out without copying it.
std::optional<Picture> RenderPicture(const std::string& name) {
    for (Picture& p : RenderAllPictures())
        if (p.name == name)
            return std::move(p);
    return std::nullopt;
}

std::string FolderOf(Place place) {
    switch (place) {
    case Place::Skin:
        return "Skins/MainSkin/";
    case Place::Program:
        // Appended to the program folder, an empty path stays in that folder.
        return "";
    case Place::Side:
        return "";
    }
    return "";
}

} // namespace quib::skinart
