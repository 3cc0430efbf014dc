#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Window.h"

#include <string>

namespace quib {

// Where a picture of pictureWidth x pictureHeight stands centred on a screen of
// screenWidth x screenHeight: each half taken with truncating division.
gfx::Point SplashPosition(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// The splash window, shown while the program starts. Its construction is also where the
// program learns whether the resource archive exists: without programFolder +
// "QuibShell.qmsh" it shows "System File not Found. Reinstall Quib - Media Player" and ends
// the program with exit code 1 once the box is closed. Otherwise it takes "splash.bmp" from
// the archive (letting pending messages run between entries) and sizes and centres itself on
// the primary screen. A damaged archive raises the loader's SkinFileError. Created hidden.
class SplashWindow : public ui::Window {
public:
    explicit SplashWindow(const std::string& programFolder);

    const gfx::Bitmap& SplashImage() const { return splashImage_; }

protected:
    void Paint(ui::TextCanvas& canvas) override;

private:
    gfx::Bitmap splashImage_;
};

} // namespace quib
