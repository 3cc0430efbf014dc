#pragma once

#include "platform/gfx/Rect.h"

#include <string>

namespace ui {

enum class MouseButton { None, Left, Right, Middle };

// Modifier keys and buttons held while an event happened.
struct ShiftState {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool doubleClick = false;
};

// Positions are in the control's own unscaled skin pixels.
struct MouseEvent {
    MouseButton button = MouseButton::None; // the button that changed; None for moves
    gfx::Point pos;
    ShiftState shift;
    // Where the cursor is on the screen, as the window system reports it. Drags use it rather
    // than mapping pos through where the window is believed to be: where a requested move is
    // not carried out (a Wayland compositor), that belief runs away from the truth.
    gfx::Point screenPos{};
};

// One notch of a wheel is one step; steps > 0 roll away from the user ("up").
struct WheelEvent {
    int steps = 0;
    gfx::Point pos;
    ShiftState shift;
};

enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Escape,
    Space,
    Delete,
    Tab,
    F1,
    Letter, // a Latin letter key, named by KeyEvent::letter whatever the layout and modifiers
};

struct KeyEvent {
    Key key = Key::Other;
    std::string text; // UTF-8 text the key produced, if any
    char letter = 0;  // 'A' to 'Z' for Key::Letter
    ShiftState shift;
};

enum class Cursor { Default, Arrow, Hand, SizeAll, SizeNWSE, Drag, NoDrop };

} // namespace ui
