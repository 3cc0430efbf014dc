#pragma once

#include <optional>
#include <string>

namespace quib {

// What a plug-in file says of itself in its ".quib_version" section: zero-terminated
// "Key=Value" texts such as "FileVersion=1.2.4.0" and "FileDescription=Spectrum-Vis".
struct VersionSection {
    std::string fileVersion;
    std::string description;
    friend bool operator==(const VersionSection&, const VersionSection&) = default;
};

// Reads the section from a 64-bit little-endian ELF file without loading it. Nothing when
// the file is no such ELF file, has no such section, or the section is larger than 4 KiB;
// every offset is checked against the file's size.
std::optional<VersionSection> ReadVersionSection(const std::string& path);

} // namespace quib
