/*
 * Loads libzip at run time and hands out its functions through one shared table. The first request
 * opens the library and looks up each function; later requests get the same table or the same
 * stored reason for failure.
 */
#include "skin/files/ZipLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace quib {

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

// The soname the build linked against, so the functions match the header's declarations.
constexpr const char* kLibraryFile = "libzip.so.4";

struct Loaded {
    std::unique_ptr<void, LibraryCloser> handle;
    ZipLibrary functions;
    std::string problem;
};

template <typename Function>
bool Take(void* handle, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        problem = std::string(kLibraryFile) + " has no " + name;
    return function != nullptr;
}

Loaded Load() {
    Loaded loaded;
    loaded.handle.reset(dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL));
    if (!loaded.handle) {
        const char* reason = dlerror();
        loaded.problem = reason ? reason : std::string("cannot load ") + kLibraryFile;
        return loaded;
    }
    void* h = loaded.handle.get();
    ZipLibrary& f = loaded.functions;
    std::string& why = loaded.problem;
    // The chain stops at the first missing function, so the problem names that one. Dropping the
    // handle closes the library and marks the whole load as failed.
    if (!(Take(h, "zip_open", f.open, why) && Take(h, "zip_discard", f.discard, why) &&
          Take(h, "zip_get_num_entries", f.numEntries, why) &&
          Take(h, "zip_stat_index", f.statIndex, why) &&
          Take(h, "zip_fopen_index", f.fopenIndex, why) && Take(h, "zip_fread", f.fread, why) &&
          Take(h, "zip_fclose", f.fclose, why)))
        loaded.handle.reset();
    return loaded;
}

} // namespace

const ZipLibrary* ZipLibrary::Get(std::string& problem) {
    // The language runs this initialiser once even with several threads calling. A failure is kept
    // too, so it is not tried again.
    static const Loaded loaded = Load();
    if (!loaded.handle) {
        problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace quib
