/*
 * Loads the splash picture from the resource archive, sizes and centres a borderless window to it,
 * and paints it. The constructor ends the process when the archive is not found.
 */
#include "app/SplashWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "skin/files/LoadFromArchive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quib {

gfx::Point SplashPosition(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight) {
    // Halves are truncated separately: 1366 and 401 give 683 - 200 = 483, where halving the
    // difference would give 482.
    return {screenWidth / 2 - pictureWidth / 2, screenHeight / 2 - pictureHeight / 2};
}

SplashWindow::SplashWindow(const std::string& programFolder)
    : ui::Window(ui::WindowStyle::Borderless) {
    SetName("SplashForm");
    const std::string archive = programFolder + "QuibShell.qmsh";
    std::error_code error;
    // With the error_code form a failed lookup does not throw; it returns false and counts as a
    // missing archive.
    if (!std::filesystem::exists(archive, error)) {
        ui::ShowMessageBox(this, "System File not Found. Reinstall Quib - Media Player", "Error!!",
                           ui::MessageIcon::Error);
        // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered output
        // is written out first.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    LoadFromArchive(archive, "splash.bmp", splashImage_, [] {
        if (ui::Application* app = ui::Application::Current())
            app->ProcessMessages();
    });
    // The picture must be loaded by now, since its size sets the window's bounds.
    const gfx::Rect screen = ui::PrimaryScreenRect();
    const gfx::Point at = SplashPosition(screen.Width(), screen.Height(), splashImage_.Width(),
                                         splashImage_.Height());
    SetBounds(gfx::Rect::FromSize(screen.left + at.x, screen.top + at.y, splashImage_.Width(),
                                  splashImage_.Height()));
}

void SplashWindow::Paint(ui::TextCanvas& canvas) {
    ui::Window::Paint(canvas);
    canvas.Draw(0, 0, splashImage_);
}

} // namespace quib
