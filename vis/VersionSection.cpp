/*
 * Finds the ".quib_version" section of an ELF file by reading the file as plain bytes, so no
 * plug-in code runs. ReadVersionSection goes from the file header to the section header table,
 * from there to the section names, and then to the matching section, whose texts it splits into
 * keys and values. Each read goes through ElfFile, which refuses ranges outside the file, and any
 * failed step ends the search with no result.
 */
#include "vis/VersionSection.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace quib {

namespace {

constexpr std::uint64_t kMaxSectionBytes = 4096;
constexpr std::uint64_t kMaxNamesBytes = 1 << 16;
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kSectionHeaderBytes = 64;

// Starts at the highest byte and shifts down to the first, so the result does not depend on the
// host's byte order: the bytes 34 12 give 0x1234.
std::uint64_t Le(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

class ElfFile {
public:
    explicit ElfFile(const std::string& path)
        : in_(path, std::ios::binary) {
        in_.seekg(0, std::ios::end);
        // A file that cannot be opened counts as size 0, so the first header read already fails.
        size_ = in_ ? static_cast<std::uint64_t>(in_.tellg()) : 0;
    }
    // The bytes [offset, offset + count), or nothing when they lie beyond the file.
    std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t count) {
        // Written as a subtraction because offset + count could wrap around for huge values from
        // the file and seem to fit. The check also comes before the allocation, which keeps that
        // within the file's size.
        if (offset > size_ || count > size_ - offset)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(count);
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count)))
            return std::nullopt;
        return bytes;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

struct Section {
    std::uint32_t name;
    std::uint64_t offset;
    std::uint64_t size;
};

} // namespace

std::optional<VersionSection> ReadVersionSection(const std::string& path) {
    ElfFile file(path);
    const auto header = file.Read(0, kHeaderBytes);
    // Byte 4 is the ELF class, 2 for 64-bit; byte 5 is the data encoding, 1 for little-endian.
    if (!header ||
        std::memcmp(header->data(),
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        (*header)[4] != 2 || (*header)[5] != 1)
        return std::nullopt;
    const std::uint64_t shoff = Le(header->data() + 0x28, 8);
    const std::uint64_t shentsize = Le(header->data() + 0x3A, 2);
    const std::uint64_t shnum = Le(header->data() + 0x3C, 2);
    const std::uint64_t shstrndx = Le(header->data() + 0x3E, 2);
    // The entry size must match because sectionAt steps by the constant. A file without sections
    // fails here too, as no index is below a count of 0.
    if (shentsize != kSectionHeaderBytes || shstrndx >= shnum)
        return std::nullopt;
    const auto table = file.Read(shoff, shnum * kSectionHeaderBytes);
    if (!table)
        return std::nullopt;
    auto sectionAt = [&](std::uint64_t i) {
        const std::uint8_t* s = table->data() + i * kSectionHeaderBytes;
        return Section{static_cast<std::uint32_t>(Le(s, 4)), Le(s + 0x18, 8), Le(s + 0x20, 8)};
    };
    const Section names = sectionAt(shstrndx);
    if (names.size > kMaxNamesBytes)
        return std::nullopt;
    const auto nameBytes = file.Read(names.offset, names.size);
    if (!nameBytes)
        return std::nullopt;
    const std::string_view nameText(reinterpret_cast<const char*>(nameBytes->data()),
                                    nameBytes->size());
    for (std::uint64_t i = 0; i < shnum; ++i) {
        const Section s = sectionAt(i);
        // The name offset comes from the file; substr would throw if it lay beyond the end of the
        // text.
        if (s.name >= nameText.size())
            continue;
        const std::string_view name = nameText.substr(s.name, nameText.find('\0', s.name) - s.name);
        if (name != ".quib_version")
            continue;
        if (s.size > kMaxSectionBytes)
            return std::nullopt;
        const auto bytes = file.Read(s.offset, s.size);
        if (!bytes)
            return std::nullopt;
        VersionSection version;
        std::string_view rest(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find('\0'));
            // The extra 1 skips the terminating zero; min covers a last text that has none. "A=1"
            // with its zero takes off 4 bytes, without it 3.
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
            const std::size_t equals = entry.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = entry.substr(0, equals);
            // Only the first '=' splits, so a value may contain more of them. If a key repeats,
            // the last one wins.
            const std::string value(entry.substr(equals + 1));
            if (key == "FileVersion")
                version.fileVersion = value;
            else if (key == "FileDescription")
                version.description = value;
        }
        return version;
    }
    return std::nullopt;
}

} // namespace quib
