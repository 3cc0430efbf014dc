#pragma once

#include "tools/skinart/Art.h"

#include <string>
#include <vector>

namespace quib::skinart {

// What a button shows: icons and an optional label, left to right, and, for a switch,
// an indicator that lights in its "on" frames.
struct KeyContent {
    std::vector<const Sprite*> icons;
    std::vector<const Sprite*> onIcons; // icons of the "on" frames; empty: the same as icons
    std::string label;
    bool indicator = false;
    int radius = 3;
    bool field = false; // drawn as a sunken entry field with its content at the left
};

enum class KeyState { Normal, Hover, On, OnHover, Pressed, OnPressed };

// Draws one button frame: `frame` already holds the face that lies under the button, and
// `body` is the button's outline inside the frame.
void DrawKey(Bitmap& frame, const Rect& body, const KeyContent& content, KeyState state);

// A push button strip of 4 frames (normal, hover, and the same again for the second pair)
// or a switch strip of 6 frames (off, off hover, unused, on, on hover, unused; the unused
// frames repeat their neighbours so nothing odd shows if they are ever drawn).
Bitmap KeyStrip(const Bitmap& background, const Rect& body, const KeyContent& content,
                int frameCount);

// The pressed look that goes beside a strip ("..._pressed.bmp"): two frames, pressed in the
// first pair and pressed in the second (the "on" pair of a 6-frame switch). Darker than the
// normal frame, its content one pixel lower.
Bitmap PressedStrip(const Bitmap& background, const Rect& body, const KeyContent& content,
                    int frameCount);

// "PlayPauseBtn_skin.bmp" -> "PlayPauseBtn_skin_pressed.bmp".
std::string PressedName(const std::string& stripName);

} // namespace quib::skinart
