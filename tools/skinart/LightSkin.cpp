/*
 * Derives a light version of a picture by turning each pixel's lightness upside down while keeping
 * its hue and saturation. LightPicture copies the picture, returns the copy untouched if its name
 * is on the kept list, and otherwise sends every pixel through LightPixel.
 */
#include "tools/skinart/LightSkin.h"

#include "tools/skinart/Palette.h"

#include <algorithm>
#include <cmath>

namespace quib::skinart {

namespace {

// Hue is a fraction of a full turn; the callers' shifts by a third can leave 0..1, so t is wrapped
// first.
double HueToChannel(double p, double q, double t) {
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Glass, grooves and outlines are darker than this; they stay dark.
constexpr double kGlassLightness = 0.09;

int Channel(double v) {
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

} // namespace

// Names must match in full, including case.
bool KeptInLightSkin(const std::string& name) {
    static const char* const kept[] = {"Infobar_skin.bmp",  "Time_skin.bmp", "BRINFO_skin.bmp",
                                       "Spectrum.bmp",      "menu.bmp",      "ActiveTab_skin.bmp",
                                       "CustomTab_skin.bmp"};
    return std::find(std::begin(kept), std::end(kept), name) != std::end(kept);
}

gfx::Pixel LightPixel(gfx::Pixel pixel) {
    // Comes first because a recoloured key pixel would no longer be recognised as transparent.
    if ((pixel & 0xFFFFFF) == palette::kKey)
        return pixel;
    const double r = RedOf(pixel) / 255.0, g = GreenOf(pixel) / 255.0, b = BlueOf(pixel) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double lightness = (high + low) / 2;
    // The switch is abrupt: grey 22 (0.086) stays, while grey 23 (0.0902) becomes 232.
    if (lightness < kGlassLightness)
        return pixel;
    double hue = 0, saturation = 0;
    if (high != low) {
        const double d = high - low;
        // Neither divisor can be zero here, since high and low differ.
        saturation = lightness > 0.5 ? d / (2 - high - low) : d / (high + low);
        if (high == r)
            hue = (g - b) / d + (g < b ? 6 : 0);
        else if (high == g)
            hue = (b - r) / d + 2;
        else
            hue = (r - g) / d + 4;
        hue /= 6;
    }
    const double l = 1.0 - lightness;
    if (saturation == 0)
        return Rgb(Channel(l), Channel(l), Channel(l));
    const double q = l < 0.5 ? l * (1 + saturation) : l + saturation - l * saturation;
    const double p = 2 * l - q;
    return Rgb(Channel(HueToChannel(p, q, hue + 1.0 / 3)), Channel(HueToChannel(p, q, hue)),
               Channel(HueToChannel(p, q, hue - 1.0 / 3)));
}

gfx::Bitmap LightPicture(const std::string& name, const gfx::Bitmap& picture) {
    gfx::Bitmap light = picture.Clone();
    if (KeptInLightSkin(name))
        return light;
    for (gfx::Pixel& p : light.Pixels())
        p = LightPixel(p);
    return light;
}

} // namespace quib::skinart
