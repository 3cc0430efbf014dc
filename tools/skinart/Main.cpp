/*
 * Command-line tool that renders the skin's pictures and writes them as BMP files, either the
 * whole set into its folders or one picture to a given path. The arguments select the mode, and
 * main turns the outcome into the exit code: 0 when done, 1 for an unknown picture or a caught
 * exception, 2 for wrong usage. A skin picture is written twice under the same file name, the
 * second time passed through LightPicture.
 */
#include "platform/gfx/BmpCodec.h"
#include "tools/skinart/LightSkin.h"
#include "tools/skinart/SkinArt.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quib::skinart::Place;

int Usage() {
    std::fprintf(stderr, "usage: quib-skinart PROGRAMDIR [SIDEDIR]\n"
                         "       quib-skinart --picture NAME OUTFILE\n"
                         "Writes the default skin: PROGRAMDIR/Skins/MainSkin/*.bmp and\n"
                         "PROGRAMDIR/Analog.bmp, the light skin in PROGRAMDIR/Skins/Light/,\n"
                         "and splash.bmp and VUMM.bmp into SIDEDIR\n"
                         "(PROGRAMDIR when left out). --picture writes one picture by name.\n");
    return 2;
}

int WriteOne(const std::string& name, const std::string& outFile) {
    const auto picture = quib::skinart::RenderPicture(name);
    if (!picture) {
        std::fprintf(stderr, "quib-skinart: no picture named \"%s\"\n", name.c_str());
        return 1;
    }
    gfx::WriteBmpFile(outFile, picture->bitmap);
    return 0;
}

// An exception ends the loop at once, and the files written before it stay on disk.
int WriteAll(const fs::path& programDir, const fs::path& sideDir) {
    for (const auto& picture : quib::skinart::RenderAllPictures()) {
        const fs::path folder = picture.place == Place::Side
                                    ? sideDir
                                    : programDir / quib::skinart::FolderOf(picture.place);
        fs::create_directories(folder);
        gfx::WriteBmpFile((folder / picture.name).string(), picture.bitmap);
        if (picture.place == Place::Skin) {
            const fs::path light = programDir / quib::skinart::kLightSkinFolder;
            fs::create_directories(light);
            gfx::WriteBmpFile((light / picture.name).string(),
                              quib::skinart::LightPicture(picture.name, picture.bitmap));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "--picture")
            return WriteOne(argv[2], argv[3]);
        if (argc == 2 || argc == 3) {
            // An option in first place is not a folder: --picture with NAME but no OUTFILE has
            // argc 3 and would otherwise be taken as the program folder.
            if (argv[1][0] == '-')
                return Usage();
            return WriteAll(argv[1], argc == 3 ? argv[2] : argv[1]);
        }
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quib-skinart: %s\n", e.what());
        return 1;
    }
}
