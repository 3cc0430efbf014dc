/*
 * Owns one dlopen handle together with the entry point found in it. Moving hands both over and
 * leaves the source empty, so each handle is closed once, and the entry point may be called only
 * while its owner lives.
 */
#include "vis/VisLibrary.h"

#include "vis/VisPluginError.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace quib {

namespace {

std::string LastDlError() {
    // Reading dlerror also clears it, so the text is fetched once and tested for null.
    const char* text = dlerror();
    std::string reason = text ? text : "unknown error";
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    return reason;
}

} // namespace

VisLibrary VisLibrary::Open(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw VisPluginError(path + ": cannot load: " + LastDlError());
    dlerror();
    void* symbol = dlsym(handle, "Quib_QueryAddon");
    if (!symbol) {
        // No VisLibrary owns the handle yet, so it must be closed before the throw.
        dlclose(handle);
        throw VisPluginError(path + ": no Quib_QueryAddon entry point");
    }
    return VisLibrary(handle, reinterpret_cast<QueryAddon>(symbol));
}

VisLibrary::VisLibrary(VisLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
    , entry_(std::exchange(other.entry_, nullptr)) {}

VisLibrary& VisLibrary::operator=(VisLibrary&& other) noexcept {
    // Without this test a self-move would close the library still in use.
    if (this != &other) {
        if (handle_)
            dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

VisLibrary::~VisLibrary() {
    if (handle_)
        dlclose(handle_);
}

} // namespace quib
