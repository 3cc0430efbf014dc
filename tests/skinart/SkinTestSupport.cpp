/*
 * Loads skin pictures and raw files for the tests and measures their pixels. LoadSkin builds the
 * path and hands over to LoadFile, which turns a read error into a test failure and returns an
 * empty bitmap, so callers carry on and must cope with one.
 */
#include "tests/skinart/SkinTestSupport.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace skintest {

std::string SkinPath(const std::string& name) {
    return std::string(QUIB_PROGRAM_DIR) + "Skins/MainSkin/" + name;
}

gfx::Bitmap LoadFile(const std::string& path) {
    try {
        return gfx::ReadBmpFile(path);
    } catch (const gfx::BmpError& e) {
        ADD_FAILURE() << path << ": " << e.what();
        return {};
    }
}

gfx::Bitmap LoadSkin(const std::string& name) {
    return LoadFile(SkinPath(name));
}

// A file that cannot be opened gives an empty vector and no test failure.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

gfx::Bitmap FrameOf(const gfx::Bitmap& strip, int frames, int index) {
    const int w = strip.Width() / frames;
    gfx::Bitmap frame(w, strip.Height());
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = 0; x < w; ++x)
            frame.Set(x, y, strip.At(index * w + x, y));
    return frame;
}

long long Brightness(const gfx::Bitmap& bmp) {
    long long sum = 0;
    for (gfx::Pixel p : bmp.Pixels())
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum;
}

// Red and blue must each exceed green by 64 or more: 0x804080 counts, 0x7F4080 does not. The pure
// key colour is excluded.
bool LooksMagentaTinted(gfx::Pixel p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return p != kMagenta && r - g >= 64 && b - g >= 64;
}

} // namespace skintest
