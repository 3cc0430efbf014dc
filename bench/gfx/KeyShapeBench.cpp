/*
 * Times cutting a gfx::KeyShape out of a 451 x 562 window face, and turning a finished shape into
 * mask bits. Face draws the same picture for all benchmarks, outside their timed loops. CopyFace
 * copies that picture with memcpy as the yardstick, and main prints the ratio for the cutting
 * alone; the mask bits appear only in the console report.
 */
#include "bench/gfx/RatioReport.h"
#include "platform/gfx/KeyShape.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr gfx::Color kKey = gfx::RGB(255, 0, 255);

// A window face of the main window's kind: a rounded outline in the key colour's field, with
// a few round holes and a noisy face.
gfx::Bitmap Face() {
    const int w = 451, h = 562;
    gfx::Bitmap b(w, h, gfx::ToPixel(kKey));
    std::uint32_t s = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // How far the pixel lies beyond the rectangle inset by 40, or 0 inside it; this rounds
            // the corners. Pixel (12, 12) gives 28 and 28, 1568 <= 1600, so it is face; (11, 11)
            // gives 1682 and stays key.
            const int dx = std::max({0, 40 - x, x - (w - 41)});
            const int dy = std::max({0, 40 - y, y - (h - 41)});
            const bool inFace = dx * dx + dy * dy <= 40 * 40;
            // Coordinates relative to the centre of a 90 x 110 cell. The holes are centred at x =
            // 45, 135 and so on, y = 55, 165 and so on: 25 in all, each wholly inside the face.
            const int hx = x % 90 - 45, hy = y % 110 - 55;
            const bool inHole = hx * hx + hy * hy < 15 * 15;
            s = s * 1664525u + 1013904223u;
            // Noise that happens to equal the key becomes 0, or it would punch a stray hole.
            // Everything else was filled with the key at construction and needs no write.
            if (inFace && !inHole)
                b.Set(x, y, (s >> 8) == gfx::ToPixel(kKey) ? 0 : s >> 8);
        }
    return b;
}

void KeyShapeOfFace(benchmark::State& state) {
    const gfx::Bitmap face = Face();
    for (auto _ : state) {
        gfx::KeyShape shape = gfx::KeyShape::Of(face, kKey);
        benchmark::DoNotOptimize(shape.AllRuns().data());
    }
}

// The reference: reading and writing every pixel once at memory speed.
void CopyFace(benchmark::State& state) {
    const gfx::Bitmap face = Face();
    gfx::Bitmap copy(face.Width(), face.Height());
    for (auto _ : state) {
        std::memcpy(copy.Pixels().data(), face.Pixels().data(), face.Pixels().size_bytes());
        benchmark::ClobberMemory();
    }
}

void MaskBitsOfFace(benchmark::State& state) {
    // Cut once before the loop, so only MaskBits is timed.
    const gfx::KeyShape shape = gfx::KeyShape::Of(Face(), kKey);
    for (auto _ : state) {
        auto bits = shape.MaskBits();
        benchmark::DoNotOptimize(bits.data());
    }
}

BENCHMARK(KeyShapeOfFace)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CopyFace)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(MaskBitsOfFace)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gfxbench::RunAndPrintRatios(argc, argv,
                                       {{"451x562 key shape vs memcpy of the picture",
                                         "KeyShapeOfFace/real_time", "CopyFace/real_time"}});
}
