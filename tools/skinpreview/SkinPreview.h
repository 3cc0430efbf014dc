#pragma once

#include "platform/gfx/Bitmap.h"

#include <map>
#include <string>
#include <vector>

namespace quib::skinpreview {

// The pictures of one skin as read from disk; a missing or unreadable file is an empty
// picture, the way the player's lenient loads treat it, and is listed in `problems`.
struct SkinFiles {
    std::map<std::string, gfx::Bitmap> pictures;
    std::vector<std::string> problems;
    const gfx::Bitmap& Get(const std::string& name) const;
};

SkinFiles LoadSkin(const std::string& programDir, const std::string& sideDir);

// Mock-ups of the windows with every control's picture at its place. `active` shows the
// hover frames of the push buttons and the "on" frames of the switches.
gfx::Bitmap MainMockup(const SkinFiles& skin, bool active);
gfx::Bitmap PlaylistMockup(const SkinFiles& skin, bool active);
gfx::Bitmap MenuMockup(const SkinFiles& skin);
gfx::Bitmap ContactSheet(const SkinFiles& skin);

// Surrounds a window picture with a margin of desktop colour.
gfx::Bitmap OnDesktop(const gfx::Bitmap& window);

} // namespace quib::skinpreview
