#pragma once

#include <string>

#include <sys/stat.h>

namespace os {

// The extension of the last path component: its last dot to the end, dot included; "" when
// it has no dot.
inline std::string FileExtension(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    const auto start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return {};
    return fileName.substr(dot);
}

// The last path component without its final extension.
inline std::string BareName(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    std::string name = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.size() - FileExtension(fileName).size());
}

// True for an existing regular file (folders and devices are no files here).
inline bool FileExists(const std::string& fileName) {
    struct stat st {};
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace os
