/*
 * Checks two functions that turn plain values into text for Qt: one picks a platform name from the
 * session's settings, the other builds a file dialog's filter string.
 */
#include "platform/ui/QtPlatform.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileFilterText.h"

#include <gtest/gtest.h>

namespace {

struct PlatformCase {
    const char* qpa;
    const char* session;
    const char* wayland;
    const char* display;
    const char* expected; // nullptr: leave Qt's choice
};

TEST(UiQtPlatform, WaylandSessionsRunThroughXWaylandWhereThereIsOneUnlessTheUserChose) {
    // A Wayland session name or a Wayland display is enough by itself to select xcb when there is
    // an X display. A platform the user named wins over both.
    const PlatformCase cases[] = {
        {nullptr, "wayland", "wayland-0", ":0", "xcb"},
        {nullptr, nullptr, "wayland-0", ":0", "xcb"},
        {"", "wayland", nullptr, ":0", "xcb"},
        {"wayland", "wayland", "wayland-0", ":0", nullptr},
        {"offscreen", "wayland", "wayland-0", ":0", nullptr},
        {nullptr, "x11", nullptr, ":0", nullptr},
        // No XWayland to run through: the native Wayland platform, not a failing xcb.
        {nullptr, "wayland", "wayland-0", nullptr, "wayland"},
        {nullptr, nullptr, "wayland-0", "", "wayland"},
        {nullptr, "wayland", nullptr, nullptr, nullptr},
        {nullptr, "tty", nullptr, nullptr, nullptr},
    };
    for (const PlatformCase& c : cases) {
        const auto chosen = ui::ChooseQtPlatform(c.qpa, c.session, c.wayland, c.display);
        if (c.expected) {
            EXPECT_EQ(chosen, c.expected) << (c.session ? c.session : "-");
        } else {
            // A result that tests false, not some default name, is how the choice is left to Qt.
            EXPECT_FALSE(chosen) << (c.qpa ? c.qpa : "-") << " " << (c.session ? c.session : "-");
        }
    }
}

TEST(UiFileFilterText, PairsBecomeQtFiltersWithSpaceSeparatedPatterns) {
    // Semicolons inside a pair become spaces, and the pairs are joined with two semicolons.
    EXPECT_EQ(ui::FileFilterText({{"Audio", "*.mp3;*.ogg"}, {"All files", "*.*"}}),
              "Audio (*.mp3 *.ogg);;All files (*.*)");
    EXPECT_EQ(ui::FileFilterText({}), "");
}

} // namespace
