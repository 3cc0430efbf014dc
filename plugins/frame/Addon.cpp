#include "plugins/frame/PluginLibrary.h"
#include "plugins/quibvp.h"

#include <exception>
#include <memory>

#ifndef QUIB_PLUGIN_DESCRIPTION
#error "QUIB_PLUGIN_DESCRIPTION names the library's file description"
#endif

// Version and description of the file, readable with `readelf -p .quib_version FILE`.
__attribute__((section(".quib_version"), used)) static const char kVersionInfo[] =
    "FileVersion=1.2.4.0\0FileDescription=" QUIB_PLUGIN_DESCRIPTION;

namespace {

// Larger pictures than this are refused by Init rather than allocated.
constexpr int kMaxSide = 4096;

std::unique_ptr<quib::LevelMeterDial> renderer;

const char* GetVersion() {
    return "v.1.24";
}
const char* GetAuthor() {
    return "The Quib developers";
}
const char* GetName() {
    return quib::plugin::kName;
}
const char* GetDescription() {
    return "Плагин визуализации";
}
void Reserved() {}

std::uint8_t Init(std::int32_t width, std::int32_t height) {
    // A second Init replaces the renderer; one that fails leaves none, so Render draws nothing.
    renderer.reset();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    try {
        auto fresh = std::make_unique<quib::LevelMeterDial>(width, height);
        if (!quib::plugin::AdjustRenderer(*fresh))
            return 0;
        renderer = std::move(fresh);
        return 1;
    } catch (const std::exception&) {
        // No exception may cross into the host; the host sees false and gets no frames.
        return 0;
    }
}

void Render(QuibBitmap* target, const TVisData* data, std::int32_t left, std::int32_t right,
            const QuibBitmap* background) {
    if (!renderer)
        return;
    const TVisData copy = data ? *data : TVisData{};
    quib::DrawArgs args;
    args.target = target;
    args.data = &copy;
    args.left = left;
    args.right = right;
    args.background = background;
    quib::plugin::Draw(*renderer, args);
}

// Waveform data has no picture in these libraries.
void RenderWave(QuibBitmap*, const TVisData*, std::int32_t, std::int32_t, const QuibBitmap*) {}

const TVisAddon record = {GetVersion, GetAuthor, GetName,    Init,
                          Reserved,   Render,    RenderWave, GetDescription};

} // namespace

extern "C" __attribute__((visibility("default"))) const TVisAddon* Quib_QueryAddon(void) {
    return &record;
}
