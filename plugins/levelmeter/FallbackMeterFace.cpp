// Draws a plain 59 x 37 meter face for the level meter when the build has no skin-picture
// tool: a cream scale with ticks along the needle's sweep, a red zone and a dark rim.
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Canvas.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 59;
constexpr int kHeight = 37;
// Where the needle turns and where its tip ends, in face pixels.
constexpr double kPivotX = 29.0;
constexpr double kPivotY = 37.0;
constexpr double kTipY = 10.0;

void Tick(gfx::Canvas& canvas, double tipX, double inner, double outer) {
    const double dx = tipX - kPivotX;
    const double dy = kTipY - kPivotY;
    const double length = std::hypot(dx, dy);
    const auto at = [&](double r) {
        return gfx::Point{static_cast<int>(std::lround(kPivotX + dx * r / length)),
                          static_cast<int>(std::lround(kPivotY + dy * r / length))};
    };
    const gfx::Point from = at(inner);
    const gfx::Point to = at(outer);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

gfx::Bitmap DrawFace() {
    gfx::Bitmap face(kWidth, kHeight);
    gfx::Canvas canvas(face);
    canvas.SetPenColor(gfx::RGB(40, 36, 30));
    canvas.SetBrushColor(gfx::RGB(238, 228, 200));
    canvas.Rectangle({0, 0, kWidth, kHeight});
    for (int i = 0; i <= 10; ++i) {
        const double tipX = 2.0 + i * 2.8;
        const bool loud = i >= 8;
        canvas.SetPenColor(loud ? gfx::RGB(200, 30, 30) : gfx::RGB(40, 36, 30));
        Tick(canvas, tipX, i % 2 == 0 ? 23.0 : 25.0, 28.0);
    }
    canvas.SetBrushColor(gfx::RGB(200, 30, 30));
    canvas.FillRect({44, 24, 46, 30});
    canvas.FillRect({48, 24, 50, 30});
    canvas.FillRect({46, 30, 48, 32});
    canvas.SetBrushColor(gfx::RGB(40, 36, 30));
    canvas.FillRect({51, 24, 53, 32});
    canvas.FillRect({55, 24, 57, 32});
    canvas.FillRect({53, 30, 55, 32});
    return face;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quib-vumm-face OUTFILE.bmp\n");
        return 2;
    }
    try {
        gfx::WriteBmpFile(argv[1], DrawFace());
    } catch (const gfx::BmpError& e) {
        std::fprintf(stderr, "quib-vumm-face: %s\n", e.what());
        return 1;
    }
    return 0;
}
