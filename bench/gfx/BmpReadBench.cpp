/*
 * Times reading a 4096 x 4096 BMP of noise with gfx::ReadBmpFile and gfx::DecodeBmp against QImage
 * doing the same work. LargeFile writes the picture and LargeBytes loads that same file into
 * memory, so the file pair and the memory pair decode identical bytes. Both keep their result in a
 * function static, filled at first use and shared by the benchmarks. main passes the benchmark
 * names to RunAndPrintRatios, which runs them and prints our time over QImage's, with a goal of
 * 1.0 for each pair.
 */
#include "bench/gfx/RatioReport.h"
#include "platform/gfx/BmpCodec.h"

#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSide = 4096;

gfx::Bitmap Noise(int w, int h) {
    gfx::Bitmap b(w, h);
    std::uint32_t s = 12345;
    for (gfx::Pixel& p : b.Pixels()) {
        // The unsigned arithmetic wraps by design, and the fixed seed gives the same picture in
        // every run. The shift leaves 24 bits, so the top byte of a 32-bit value is zero.
        s = s * 1664525u + 1013904223u;
        p = s >> 8;
    }
    return b;
}

// A 4096 x 4096 24-bit file in the temporary folder, written once per run.
const std::string& LargeFile() {
    static const std::string path = [] {
        // The process id keeps two benchmarks running at once from writing the same file.
        const std::string p = std::filesystem::temp_directory_path() /
                              ("quib-bench-" + std::to_string(::getpid()) + ".bmp");
        gfx::WriteBmpFile(p, Noise(kSide, kSide));
        std::atexit([] { std::filesystem::remove(LargeFile()); });
        return p;
    }();
    return path;
}

const std::vector<std::uint8_t>& LargeBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(LargeFile(), std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the whole file is copied byte by
        // byte.
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
    }();
    return bytes;
}

void SetPixelCounter(benchmark::State& state) {
    // A rate is count over time, and kInvert turns it into time over count: 10 iterations in one
    // second are 167,772,160 pixels, shown as about 6 ns each.
    state.counters["time/pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ReadFileQuib(benchmark::State& state) {
    for (auto _ : state) {
        gfx::Bitmap b = gfx::ReadBmpFile(LargeFile());
        benchmark::DoNotOptimize(b.Pixels().data());
    }
    SetPixelCounter(state);
}

void ReadFileQImage(benchmark::State& state) {
    const QString path = QString::fromStdString(LargeFile());
    for (auto _ : state) {
        QImage image(path, "BMP");
        if (image.isNull())
            state.SkipWithError("QImage could not read the file");
        // constBits, unlike bits, never makes QImage detach and copy its pixels, which would add
        // to the measured time.
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPixelCounter(state);
}

void DecodeMemoryQuib(benchmark::State& state) {
    const auto& bytes = LargeBytes();
    for (auto _ : state) {
        gfx::Bitmap b = gfx::DecodeBmp(bytes);
        benchmark::DoNotOptimize(b.Pixels().data());
    }
    SetPixelCounter(state);
}

void DecodeMemoryQImage(benchmark::State& state) {
    const auto& bytes = LargeBytes();
    for (auto _ : state) {
        // fromData takes an int size; about 50 million bytes (4096 * 4096 * 3) fit easily.
        QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
        if (image.isNull())
            state.SkipWithError("QImage could not decode the bytes");
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPixelCounter(state);
}

// UseRealTime adds "/real_time" to the reported name, and main must spell the names that way: a
// name that is not found has time 0, and its ratio line is silently left out.
BENCHMARK(ReadFileQuib)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFileQImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeMemoryQuib)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeMemoryQImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gfxbench::RunAndPrintRatios(
        argc, argv,
        {{"4096x4096 24-bit file, ours vs QImage", "ReadFileQuib/real_time",
          "ReadFileQImage/real_time", 1.0},
         {"4096x4096 24-bit bytes in memory, ours vs QImage", "DecodeMemoryQuib/real_time",
          "DecodeMemoryQImage/real_time", 1.0}});
}
