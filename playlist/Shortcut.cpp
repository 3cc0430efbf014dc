/*
 * Extracts the target path from a Windows shell link. ParseShortcut walks the header, the ID list,
 * the LinkInfo block and the string data in file order; each optional part is announced by a
 * header flag, and one running offset has to step over every part present to find the next. Reads
 * go through a bounds-checked reader, and a failed one ends the parse with nothing.
 * ResolveShortcut then turns the stored paths into local ones and picks between them.
 */
#include "playlist/Shortcut.h"

#include "platform/bytes/LittleEndian.h"
#include "playlist/TrackText.h"
#include "tags/FileSource.h"
#include "tags/TextCodec.h"

#include <array>
#include <filesystem>
#include <vector>

namespace quib {

namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::array<std::uint8_t, 16> kShellLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kIsUnicode = 0x80;
constexpr std::uint32_t kForceNoLinkInfo = 0x100;

constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kLinkInfoMinimumHeader = 0x1C;
// A LinkInfo header at least this long also holds the offsets of UTF-16 copies of both strings.
constexpr std::uint32_t kLinkInfoUnicodeHeader = 0x24;

// Shortcuts are small; a larger file is read only this far.
constexpr std::size_t kMaxShortcutBytes = 1 << 20;

// A bounds-checked view of a byte range.
class ShortcutReader {
public:
    explicit ShortcutReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {}

    bool Has(std::size_t offset, std::size_t count) const {
        // Subtracting instead of adding offset and count means that a huge count cannot wrap
        // around and pass.
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::size_t offset) const {
        if (!Has(offset, 2))
            return std::nullopt;
        return bytes::Le16(bytes_, offset);
    }
    std::optional<std::uint32_t> U32(std::size_t offset) const {
        if (!Has(offset, 4))
            return std::nullopt;
        return bytes::Le32(bytes_, offset);
    }
    // A NUL-terminated 8-bit string at offset; nothing when no NUL ends it.
    std::optional<std::string> Ansi(std::size_t offset) const {
        for (std::size_t i = offset; i < bytes_.size(); ++i)
            if (bytes_[i] == 0)
                return AnsiText(offset, i - offset);
        return std::nullopt;
    }
    // A NUL-terminated UTF-16 string at offset.
    std::optional<std::string> Wide(std::size_t offset) const {
        // Steps by whole units from offset, so the two zero bytes in 41 00 00 04 do not end the
        // string: they belong to different units.
        for (std::size_t i = offset; Has(i, 2); i += 2)
            if (bytes_[i] == 0 && bytes_[i + 1] == 0)
                return WideText(offset, (i - offset) / 2);
        return std::nullopt;
    }
    // This, WideText and Sub do not check the range themselves; callers must have done so with Has
    // or by finding the terminator.
    std::string AnsiText(std::size_t offset, std::size_t count) const {
        std::string_view raw(reinterpret_cast<const char*>(bytes_.data()) + offset, count);
        // Windows writes these in the system code page; a link made here
        // may carry UTF-8.
        return IsValidUtf8(raw) ? std::string(raw) : Cp1251ToUtf8(raw);
    }
    std::string WideText(std::size_t offset, std::size_t count) const {
        std::u16string text(count, u'\0');
        for (std::size_t k = 0; k < count; ++k)
            text[k] = static_cast<char16_t>(bytes::Le16(bytes_, offset + 2 * k));
        return Utf16ToUtf8(text);
    }
    ShortcutReader Sub(std::size_t offset, std::size_t count) const {
        return ShortcutReader(bytes_.subspan(offset, count));
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// All offsets count from the start of the LinkInfo block, and info must be cut to that block so
// that none can reach past it. An empty string means that no local path is stored, while nullopt
// means damage.
std::optional<std::string> LinkInfoPath(const ShortcutReader& info, std::uint32_t size) {
    auto headerSize = info.U32(4);
    auto flags = info.U32(8);
    auto baseOffset = info.U32(16);
    auto suffixOffset = info.U32(24);
    if (!headerSize || !flags || !baseOffset || !suffixOffset ||
        *headerSize < kLinkInfoMinimumHeader || *headerSize > size)
        return std::nullopt;
    // Not a failure: the link may still have a relative path to use.
    if (!(*flags & kVolumeIdAndLocalBasePath))
        return std::string();
    std::optional<std::string> base, suffix;
    if (*headerSize >= kLinkInfoUnicodeHeader) {
        auto wideBase = info.U32(0x1C), wideSuffix = info.U32(0x20);
        if (wideBase && *wideBase != 0)
            base = info.Wide(*wideBase);
        if (wideSuffix && *wideSuffix != 0)
            suffix = info.Wide(*wideSuffix);
    }
    // The 8-bit string is used when there is no wide one, and also when the wide one has no
    // terminator.
    if (!base)
        base = info.Ansi(*baseOffset);
    // A zero suffix offset means no suffix, but a nonzero one without a terminated string fails
    // the whole block.
    if (!suffix)
        suffix = *suffixOffset != 0 ? info.Ansi(*suffixOffset) : std::string();
    if (!base || !suffix)
        return std::nullopt;
    return *base + *suffix;
}

// Reads one StringData entry at offset, advancing it; nothing when it runs
// past the end.
std::optional<std::string> StringData(const ShortcutReader& reader, std::size_t& offset,
                                      bool unicode) {
    auto count = reader.U16(offset);
    if (!count)
        return std::nullopt;
    // The count is in characters, not bytes: a UTF-16 entry of 5 takes 10 bytes and moves offset
    // by 12, its own count field included.
    const std::size_t bytes = std::size_t(*count) * (unicode ? 2 : 1);
    if (!reader.Has(offset + 2, bytes))
        return std::nullopt;
    std::string text =
        unicode ? reader.WideText(offset + 2, *count) : reader.AnsiText(offset + 2, *count);
    offset += 2 + bytes;
    return text;
}

std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A stored Windows path as a path of this system; "" for network (UNC)
// paths, which name nothing here.
std::string LocalForm(const std::string& stored) {
    // "C:\Music\a.mp3" becomes "/Music/a.mp3", and "C:a.mp3" without a slash becomes "/a.mp3". A
    // path without a drive only has its slashes turned.
    std::string path = Slashed(stored);
    if (path.starts_with("//"))
        return {};
    if (HasDriveLetter(path)) {
        std::string rest = path.substr(2);
        return rest.starts_with("/") ? rest : "/" + rest;
    }
    return path;
}

// With the link "/home/u/x.lnk", "..\Music\a.mp3" gives "/home/Music/a.mp3". The ".." is removed
// in the text alone, without looking at the disk. A path that LocalForm made absolute ignores the
// link's folder.
std::string Resolved(const std::string& relative, const std::string& linkFile) {
    std::string path = LocalForm(relative);
    if (path.empty() || path.starts_with("/"))
        return path;
    std::filesystem::path folder = std::filesystem::path(linkFile).parent_path();
    return (folder / path).lexically_normal().string();
}

} // namespace

std::optional<ShortcutPaths> ParseShortcut(std::span<const std::uint8_t> bytes) {
    ShortcutReader reader(bytes);
    auto headerSize = reader.U32(0);
    // Has must come before the comparison, which reads 16 bytes from offset 4 without a check of
    // its own. It also covers the flags at offset 20.
    if (!headerSize || *headerSize != kHeaderSize || !reader.Has(0, kHeaderSize) ||
        !std::equal(kShellLinkClsid.begin(), kShellLinkClsid.end(), bytes.begin() + 4))
        return std::nullopt;
    const std::uint32_t flags = *reader.U32(20);
    std::size_t offset = kHeaderSize;

    if (flags & kHasLinkTargetIdList) {
        auto idListSize = reader.U16(offset);
        if (!idListSize || !reader.Has(offset + 2, *idListSize))
            return std::nullopt;
        // The list's size leaves out its own two bytes, hence the extra 2.
        offset += 2 + *idListSize;
    }

    ShortcutPaths paths;
    if (flags & kHasLinkInfo) {
        auto size = reader.U32(offset);
        if (!size || *size < kLinkInfoMinimumHeader || !reader.Has(offset, *size))
            return std::nullopt;
        // With this flag the block's content is ignored, but its size must still be valid and is
        // stepped over below.
        if (!(flags & kForceNoLinkInfo)) {
            auto path = LinkInfoPath(reader.Sub(offset, *size), *size);
            if (!path)
                return std::nullopt;
            paths.LocalPath = Slashed(*path);
        }
        // Unlike the ID list, this size includes its own field, so nothing is added.
        offset += *size;
    }

    const bool unicode = flags & kIsUnicode;
    // The name is read only to move offset on to the relative path behind it.
    if (flags & kHasName) {
        if (!StringData(reader, offset, unicode))
            return std::nullopt;
    }
    if (flags & kHasRelativePath) {
        auto relative = StringData(reader, offset, unicode);
        if (!relative)
            return std::nullopt;
        paths.RelativePath = Slashed(*relative);
    }
    return paths;
}

std::string ResolveShortcut(const std::string& LinkFile) {
    FileSource file;
    if (!file.Open(LinkFile))
        return {};
    std::vector<std::uint8_t> bytes(std::min<std::uint64_t>(file.Size(), kMaxShortcutBytes));
    // Cuts the buffer to what was really read, so that unread zero bytes are not parsed as
    // content.
    bytes.resize(file.ReadAt(0, bytes));
    auto paths = ParseShortcut(bytes);
    if (!paths)
        return {};
    const std::string local = LocalForm(paths->LocalPath);
    const std::string relative = Resolved(paths->RelativePath, LinkFile);
    if (!local.empty() && FileExists(local))
        return local;
    if (!relative.empty() && FileExists(relative))
        return relative;
    // Neither file exists here, so the path is still returned for the caller to report or try, the
    // local one first.
    return !local.empty() ? local : relative;
}

} // namespace quib
