#pragma once

#include "plugins/quibvp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quibtest {

inline std::string PluginPath(const std::string& name) {
    return std::string(QUIB_PROGRAM_DIR) + "Vis/" + name + ".so";
}

// One plug-in library, loaded fresh (its globals at their load-time values) and unloaded again.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& name)
        : path_(PluginPath(name)) {
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            return;
        auto query = reinterpret_cast<const TVisAddon* (*)()>(dlsym(handle_, "Quib_QueryAddon"));
        if (query)
            addon_ = query();
    }
    ~LoadedPlugin() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    const TVisAddon* Addon() const { return addon_; }
    void* Handle() const { return handle_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    const TVisAddon* addon_ = nullptr;
};

// A picture the test owns and lends to a plug-in, with room for a stride beyond its width.
struct Picture {
    Picture(int width, int height, std::uint32_t fill = 0, int stride = 0)
        : pixels(static_cast<std::size_t>(stride ? stride : width) * height, fill) {
        view = {width, height, stride ? stride : width, pixels.data()};
    }
    // view points into pixels: a move keeps the buffer, a copy would not.
    Picture(Picture&&) = default;
    Picture& operator=(Picture&&) = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * view.stride + x];
    }
    void Set(int x, int y, std::uint32_t value) {
        pixels[static_cast<std::size_t>(y) * view.stride + x] = value;
    }
    // Rows of characters for the pixels of the rectangle, one character per pixel by `legend`,
    // '?' for a colour the legend lacks.
    std::string Text(int left, int top, int right, int bottom,
                     const std::map<std::uint32_t, char>& legend) const {
        std::string s;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const auto it = legend.find(At(x, y));
                s += it == legend.end() ? '?' : it->second;
            }
            s += '\n';
        }
        return s;
    }

    std::vector<std::uint32_t> pixels;
    QuibBitmap view;
};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFD0000; // RGB(253, 0, 0) as a 0x00RRGGBB pixel

inline TVisData Silence() {
    return TVisData{};
}

// A spectrum block whose band i (value 5 + i) gives the band value `value` exactly.
inline void SetBand(TVisData& data, int band, int value) {
    data.values[5 + band] = (value + 0.5f) / 500.0f;
}

} // namespace quibtest
