// The banded loader on a 4096 x 4096 24-bit BMP against the whole-file load of the same file:
// time (goal: at most 1.3 times the whole-file load) and the heap the banded load holds
// besides the target bitmap (goal: about one band).

#include "platform/gfx/BmpCodec.h"
#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/BitmapFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

// Replaces the global operator new and delete so that C++ heap blocks are counted in two shared
// counters, the bytes now live and their peak. The main function writes a test picture, checks
// that both loaders give equal bitmaps, and takes the median time of three ways to load it. Only
// then does it reset the peak and run one banded load for the memory figure, so the timing runs
// cannot raise it.
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

void* Allocate(std::size_t size) {
    // A zero-byte malloc may return null, which would look like a failure, and operator new must
    // not return null.
    void* p = std::malloc(size ? size : 1);
    if (!p) {
        throw std::bad_alloc();
    }
    // Counts the usable size, not the requested one, because Release gets only the pointer and
    // must subtract the same amount.
    liveBytes += malloc_usable_size(p);
    peakBytes = std::max(peakBytes, liveBytes);
    return p;
}

void Release(void* p) {
    if (p) {
        // The size must be read before the block is freed.
        liveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}

constexpr int kSide = 4096;
constexpr int kRuns = 9;

template <typename Load> double MedianMilliseconds(Load load) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        auto start = std::chrono::steady_clock::now();
        load();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Only the middle element has to be in its sorted place: index 9 / 2 = 4, the fifth smallest
    // of nine times.
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

int main() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quib-banded-bench-" + std::to_string(::getpid()) + ".bmp"))
                                 .string();
    {
        // The enclosing block ends the picture's life before the loads, so its pixels do not count
        // as live later.
        gfx::Bitmap picture(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The unsigned products wrap, and the mask keeps the 24 bits the file stores: x =
                // 1, y = 0 gives 0x9E3779B1, then 0x3779B1.
                picture.Set(x, y,
                            static_cast<gfx::Pixel>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
            }
        }
        gfx::WriteBmpFile(path, picture);
    }
    if (quib::LoadBitmapFile(path) != [&] {
            gfx::Bitmap banded;
            quib::LoadBitmapBanded(path, banded);
            return banded;
        }()) {
        std::fprintf(stderr, "banded and whole-file results differ\n");
        return 1;
    }

    const double whole = MedianMilliseconds([&] { quib::LoadBitmapFile(path); });
    const double codec = MedianMilliseconds([&] { gfx::ReadBmpFile(path); });
    const double banded = MedianMilliseconds([&] {
        gfx::Bitmap bitmap;
        quib::LoadBitmapBanded(path, bitmap);
    });

    // The target starts empty, so its pixels are allocated during the measured load and must be
    // subtracted from the peak.
    gfx::Bitmap target;
    const std::size_t targetBytes = std::size_t{kSide} * kSide * sizeof(gfx::Pixel);
    const std::size_t before = liveBytes;
    // Without this reset the peak of the earlier loads would remain.
    peakBytes = liveBytes;
    quib::LoadBitmapBanded(path, target);
    const std::size_t extra = peakBytes - before - targetBytes;
    // BMP rows are padded to 4 bytes: 4096 pixels take 12288 bytes and need no padding, while 4095
    // would take 12285, padded to 12288.
    const std::size_t stride = (std::size_t{kSide} * 3 + 3) / 4 * 4;
    const int rows = quib::BandHeight(static_cast<std::int64_t>(stride), kSide, quib::kBandBudget);
    std::filesystem::remove(path);

    std::printf("4096 x 4096 24-bit BMP (%zu bytes), median of %d runs\n", stride * kSide + 54,
                kRuns);
    std::printf("  whole-file load   %8.2f ms   (the codec's own ReadBmpFile: %.2f ms)\n", whole,
                codec);
    std::printf("  LoadBitmapBanded  %8.2f ms   ratio %.2f (goal <= 1.30)\n", banded,
                banded / whole);
    std::printf("  band: %d rows, %zu bytes of stored rows\n", rows, stride * rows);
    std::printf("  peak heap besides the target bitmap: %zu bytes (%.2f bands)\n", extra,
                static_cast<double>(extra) / static_cast<double>(stride * rows));
    return 0;
}
