/*
 * Command-line tool that loads a skin and writes enlarged PNG previews of it: a contact sheet,
 * mock-ups of the windows and the menu, and the splash picture. main reads the folders, lets the
 * drawing functions build one bitmap each and hands these to WritePng.
 */
#include "tools/skinpreview/SkinPreview.h"

#include <QImage>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes the bitmap scaled up by a whole factor, so single pixels can be told apart.
bool WritePng(const gfx::Bitmap& bmp, const fs::path& path, int scale) {
    QImage image(bmp.Width() * scale, bmp.Height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Integer division repeats a source pixel: at scale 3, columns 3 to 5 read pixel 1. Qt
        // wants the top byte of an RGB32 pixel set to 0xFF.
        for (int x = 0; x < image.width(); ++x)
            row[x] = 0xFF000000u | bmp.At(x / scale, y / scale);
    }
    if (image.save(QString::fromStdString(path.string()), "PNG"))
        return true;
    std::fprintf(stderr, "quib-skinpreview: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: quib-skinpreview PROGRAMDIR OUTDIR [SIDEDIR]\n"
                             "Reads PROGRAMDIR/Skins/MainSkin/*.bmp and PROGRAMDIR/Analog.bmp\n"
                             "(and splash.bmp, VUMM.bmp from SIDEDIR, by default the folder\n"
                             "skinart/ beside PROGRAMDIR) and writes PNG previews to OUTDIR.\n");
        return 2;
    }
    try {
        using namespace quib::skinpreview;
        const fs::path programDir = argv[1];
        const fs::path outDir = argv[2];
        const fs::path sideDir = argc == 4 ? fs::path(argv[3]) : programDir / ".." / "skinart";
        const SkinFiles skin = LoadSkin(programDir.string(), sideDir.string());
        // Load problems are printed but leave the exit code alone; the previews are still drawn
        // with what was read.
        for (const auto& problem : skin.problems)
            std::fprintf(stderr, "quib-skinpreview: %s\n", problem.c_str());
        // QImage::save does not create folders, so this comes before the first write.
        fs::create_directories(outDir);
        bool ok = WritePng(ContactSheet(skin), outDir / "contact-sheet.png", 2);
        // &= calls WritePng even after a failed write, so the other previews still come out; one
        // failure makes the exit code 1.
        ok &= WritePng(MainMockup(skin, false), outDir / "main-normal.png", 3);
        ok &= WritePng(MainMockup(skin, true), outDir / "main-active.png", 3);
        ok &= WritePng(PlaylistMockup(skin, false), outDir / "playlist-normal.png", 2);
        ok &= WritePng(PlaylistMockup(skin, true), outDir / "playlist-active.png", 2);
        ok &= WritePng(MenuMockup(skin), outDir / "menu.png", 3);
        ok &= WritePng(OnDesktop(skin.Get("splash.bmp")), outDir / "splash.png", 2);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quib-skinpreview: %s\n", e.what());
        return 1;
    }
}
