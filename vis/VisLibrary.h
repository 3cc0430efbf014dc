#pragma once

#include "plugins/quibvp.h"

#include <string>

namespace quib {

// One loaded plug-in library; unloaded when the handle goes.
class VisLibrary {
public:
    using QueryAddon = const TVisAddon* (*)();

    // Loads the library at path and finds its entry point; throws VisPluginError.
    static VisLibrary Open(const std::string& path);

    VisLibrary(VisLibrary&& other) noexcept;
    VisLibrary& operator=(VisLibrary&& other) noexcept;
    VisLibrary(const VisLibrary&) = delete;
    VisLibrary& operator=(const VisLibrary&) = delete;
    ~VisLibrary();

    QueryAddon Entry() const { return entry_; }

private:
    VisLibrary(void* handle, QueryAddon entry)
        : handle_(handle)
        , entry_(entry) {}

    void* handle_ = nullptr;
    QueryAddon entry_ = nullptr;
};

} // namespace quib
