#pragma once

#include "platform/gfx/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace quib::skinart {

// Where a picture goes: the skin folder, the program folder itself, or the side folder of
// pictures that later build steps pack (the splash into the resource archive, the meter
// face into the level meter plug-in).
enum class Place { Skin, Program, Side };

struct Picture {
    std::string name; // file name, e.g. "main.bmp"
    Place place;
    int frames; // frames of a button strip, 1 for other pictures
    gfx::Bitmap bitmap;
};

// Every picture of the default skin, in a fixed order.
std::vector<Picture> RenderAllPictures();
std::optional<Picture> RenderPicture(const std::string& name);

// The folder of a picture relative to the output folder, ending in '/' (or empty).
std::string FolderOf(Place place);

} // namespace quib::skinart
