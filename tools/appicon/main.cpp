// Writes the program's icon as PNG files for the desktop: OUTDIR/hicolor/NxN/apps/quib.png.

#include "tools/skinart/AppIcon.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

// Draws the icon at six sizes and saves each as a PNG in its own size folder, creating folders as
// needed. It stops at the first picture that cannot be saved, leaving the earlier ones in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quib-icon OUTDIR\n");
        return 2;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        std::vector<std::uint32_t> pixels = quib::skinart::DrawAppIcon(size);
        // QImage uses this buffer without copying it, so `pixels` has to stay alive until save()
        // is done.
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), size, size, size * 4,
                           QImage::Format_ARGB32);
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / "apps";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "quib.png").string();
        if (!image.save(QString::fromStdString(file), "PNG")) {
            std::fprintf(stderr, "quib-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
