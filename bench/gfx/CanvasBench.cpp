/*
 * Measures Canvas copies, plain and transparent, stretched and 1:1, against memcpy of as many
 * pixels. Each benchmark builds its source and a 512 x 512 destination before its loop, so only
 * the drawing is timed, and each iteration covers the whole destination. That equal area is what
 * makes the times comparable. main divides each canvas time by that of MemcpyRows; no goals are
 * given, so just the ratios are printed.
 */
#include "bench/gfx/RatioReport.h"
#include "platform/gfx/Canvas.h"

#include <cstring>

namespace {

constexpr int kSource = 256;
constexpr int kDest = 512;
constexpr gfx::Color kKey = gfx::RGB(255, 0, 255);

// Noise with about a third of the pixels in the key colour.
gfx::Bitmap Source() {
    gfx::Bitmap b(kSource, kSource);
    std::uint32_t s = 99;
    for (gfx::Pixel& p : b.Pixels()) {
        s = s * 1664525u + 1013904223u;
        // The top three bits run from 0 to 7, and 0, 1 and 2 select the key: 3 of 8, or 37.5 %,
        // scattered irregularly. Otherwise the upper 24 bits become the colour.
        p = (s >> 29) < 3 ? gfx::ToPixel(kKey) : (s >> 8);
    }
    return b;
}

// `pixels` is the destination area covered by one iteration. The inverted rate gives seconds per
// pixel: 1000 iterations of 262,144 pixels in 0.1 s come to about 0.38 ns.
void SetPerPixel(benchmark::State& state, double pixels) {
    state.counters["time/pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pixels,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void StretchTwiceUp(benchmark::State& state) {
    const gfx::Bitmap src = Source();
    gfx::Bitmap dst(kDest, kDest);
    gfx::Canvas canvas(dst);
    for (auto _ : state) {
        // Each source pixel lands on a block of 2 x 2 destination pixels.
        canvas.CopyRect({0, 0, kDest, kDest}, src, {0, 0, kSource, kSource});
        // Makes the compiler treat memory as read and written here, so the drawing in one
        // iteration is not merged with the next.
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

void StretchOddRatio(benchmark::State& state) {
    const gfx::Bitmap src = Source();
    gfx::Bitmap dst(kDest, kDest);
    gfx::Canvas canvas(dst);
    for (auto _ : state) {
        // The rectangle is left, top, right, bottom: 201 x 173 pixels starting at (3, 5). The
        // factors, about 2.55 across and 2.96 down, are not whole, so source pixels cannot all be
        // repeated equally often.
        canvas.CopyRect({0, 0, kDest, kDest}, src, {3, 5, 3 + 201, 5 + 173});
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

void CopyOneToOne(benchmark::State& state) {
    const gfx::Bitmap src = Source();
    gfx::Bitmap dst(kDest, kDest);
    gfx::Canvas canvas(dst);
    for (auto _ : state) {
        // Four draws of the 256 x 256 source, at 0 and 256 on each axis, tile the 512 x 512
        // destination exactly, keeping the area equal to that of the stretches. kDest must stay a
        // multiple of kSource for this.
        for (int y = 0; y < kDest; y += kSource)
            for (int x = 0; x < kDest; x += kSource)
                canvas.Draw(x, y, src);
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

void TransparentTwiceUp(benchmark::State& state) {
    const gfx::Bitmap src = Source();
    gfx::Bitmap dst(kDest, kDest);
    gfx::Canvas canvas(dst);
    for (auto _ : state) {
        // The same geometry as StretchTwiceUp, so the difference between the two is the cost of
        // the key test.
        canvas.CopyRectTransparent({0, 0, kDest, kDest}, src, {0, 0, kSource, kSource}, kKey);
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

void TransparentOneToOne(benchmark::State& state) {
    const gfx::Bitmap src = Source();
    gfx::Bitmap dst(kDest, kDest);
    gfx::Canvas canvas(dst);
    for (auto _ : state) {
        for (int y = 0; y < kDest; y += kSource)
            for (int x = 0; x < kDest; x += kSource)
                canvas.CopyRectTransparent(gfx::Rect::FromSize(x, y, kSource, kSource), src,
                                           {0, 0, kSource, kSource}, kKey);
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

// The reference: the same number of destination pixels copied row by row with memcpy.
void MemcpyRows(benchmark::State& state) {
    // The source is as large as the destination here, since memcpy cannot stretch or tile.
    const gfx::Bitmap src(kDest, kDest, 0x123456);
    gfx::Bitmap dst(kDest, kDest);
    for (auto _ : state) {
        for (int y = 0; y < kDest; ++y)
            std::memcpy(dst.Row(y), src.Row(y), kDest * sizeof(gfx::Pixel));
        benchmark::ClobberMemory();
    }
    SetPerPixel(state, kDest * kDest);
}

BENCHMARK(StretchTwiceUp)->UseRealTime();
BENCHMARK(StretchOddRatio)->UseRealTime();
BENCHMARK(CopyOneToOne)->UseRealTime();
BENCHMARK(TransparentTwiceUp)->UseRealTime();
BENCHMARK(TransparentOneToOne)->UseRealTime();
BENCHMARK(MemcpyRows)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Has to match the registered name with its "/real_time" suffix, or every ratio below would be
    // skipped.
    const std::string ref = "MemcpyRows/real_time";
    return gfxbench::RunAndPrintRatios(
        argc, argv,
        {{"stretch 256->512 vs memcpy", "StretchTwiceUp/real_time", ref},
         {"stretch 201x173->512 vs memcpy", "StretchOddRatio/real_time", ref},
         {"1:1 copy vs memcpy", "CopyOneToOne/real_time", ref},
         {"transparent stretch 256->512 vs memcpy", "TransparentTwiceUp/real_time", ref},
         {"transparent 1:1 vs memcpy", "TransparentOneToOne/real_time", ref}});
}
