#pragma once

#include <zip.h>

#include <string>

namespace quib {

// libzip, loaded the first time a skin archive is opened rather than with the program:
// it brings the crypto library with it, which no start needs. The functions are libzip's
// own, taken from the shared library. Thread-safe; the library stays loaded once it is.
class ZipLibrary {
public:
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) numEntries = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;

    // The library, or nullptr (with the loader's reason in `problem`) when it cannot be had.
    static const ZipLibrary* Get(std::string& problem);
};

} // namespace quib
