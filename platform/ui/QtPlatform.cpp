/*
 * Picks the Qt platform plug-in from environment values and sets the window class.
 * ChooseQtPlatform only decides, from its arguments alone; SelectQtPlatform reads the environment
 * and writes the choice back, where Qt finds it when the application object is created.
 */
#include "platform/ui/QtPlatform.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {
bool Set(const char* value) {
    // A variable set to an empty string counts as unset.
    return value && *value;
}
} // namespace

std::optional<std::string> ChooseQtPlatform(const char* qpaPlatform, const char* sessionType,
                                            const char* waylandDisplay, const char* x11Display) {
    if (Set(qpaPlatform))
        return std::nullopt;
    // Either sign is enough, since one of the two variables may be missing in a Wayland session.
    const bool wayland =
        (sessionType && std::strcmp(sessionType, "wayland") == 0) || Set(waylandDisplay);
    if (!wayland)
        return std::nullopt;
    if (Set(x11Display))
        return "xcb";
    if (Set(waylandDisplay))
        return "wayland";
    return std::nullopt;
}

void SelectQtPlatform() {
    const auto platform =
        ChooseQtPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"),
                         std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    // The overwrite flag is needed to replace a variable that is present but empty.
    if (platform)
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}

void SetWindowClass(const char* instance, const char* className) {
    // The X11 platform takes the instance from RESOURCE_NAME (else the program file's name)
    // and the class from the application name.
    setenv("RESOURCE_NAME", instance, 0);
    QCoreApplication::setApplicationName(QString::fromUtf8(className));
}

} // namespace ui
