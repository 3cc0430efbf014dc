#pragma once

#include <optional>
#include <string>

namespace ui {

// The Qt platform plug-in a session needs: skinned windows place themselves at absolute
// positions, which Wayland does not allow clients, so a Wayland session runs through
// XWayland ("xcb") unless the user chose a platform (QT_QPA_PLATFORM set and not empty). With
// a Wayland display and no X display to run through, the native "wayland" platform, where
// the windows are drawn translucent outside their shapes and moved by the compositor.
// Arguments are the values of
// QT_QPA_PLATFORM, XDG_SESSION_TYPE, WAYLAND_DISPLAY and DISPLAY (nullptr when unset).
// Nothing means: leave Qt's choice alone.
std::optional<std::string> ChooseQtPlatform(const char* qpaPlatform, const char* sessionType,
                                            const char* waylandDisplay, const char* x11Display);

// Applies ChooseQtPlatform to this process's environment. A program's main calls it before
// creating the Application.
void SelectQtPlatform();

// The window class every window of the program carries (X11's WM_CLASS: instance and class
// name), by which desktops group the windows and find the program's desktop entry. An
// instance name the user set in RESOURCE_NAME is kept. Called before the Application.
void SetWindowClass(const char* instance, const char* className);

} // namespace ui
