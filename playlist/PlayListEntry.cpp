/*
 * Turns locations written in playlists into paths of this system or URLs, and paths back into file
 * URIs. ResolveLocation trims the text, then handles file URIs, other URLs and plain paths in that
 * order; the first and last end in LocalPath. An empty result means the location cannot be reached
 * here, and ReadM3u drops such a line.
 */
#include "playlist/PlayListEntry.h"

#include "tags/TextCodec.h"

#include <filesystem>

namespace quib {

namespace {

bool IsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Accepts C: alone or followed by a slash of either kind; C:song.mp3 does not count and is treated
// as a relative name.
bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && IsAlpha(path[0]) &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::string Slashed(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only the text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A Windows or local path as a path of this system.
std::string LocalPath(std::string_view path, const std::string& folder) {
    if (HasDriveLetter(path)) {
        // The drive letter is dropped and the rest is taken from the root: C:\Music\..\a.mp3
        // becomes /Music/../a.mp3 and then /a.mp3.
        std::string rest = Slashed(path.substr(2));
        return std::filesystem::path(rest.starts_with("/") ? rest : "/" + rest)
            .lexically_normal()
            .string();
    }
    // A network share has no local path, so it resolves to nothing.
    if (path.starts_with("\\\\"))
        return {};
    // A relative path with backslashes comes from Windows; an absolute path of this system
    // may hold a backslash in a name.
    std::string slashed(path);
    if (!slashed.starts_with("/") && slashed.find('\\') != std::string::npos)
        slashed = Slashed(slashed);
    std::filesystem::path p(slashed);
    if (!p.is_absolute())
        p = std::filesystem::path(folder) / p;
    return p.lexically_normal().string();
}

} // namespace

// True for a scheme followed by ://, where the scheme begins with a letter and goes on with
// letters, digits, plus, minus or dot. File URIs give false because they name local files.
bool IsUrl(std::string_view location) {
    const std::size_t colon = location.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = location[i];
        if (!IsAlpha(c) && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return !StartsWithNoCase(location, "file://");
}

// Turns %41 into A, as 4 * 16 + 1 is 65. A percent sign without two hex digits after it is kept as
// it stands, so 100% survives.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char ch : path) {
        // Unsigned, so that bytes from 128 up shift to an index between 0 and 15.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string ResolveLocation(std::string_view raw, const std::string& folder) {
    const std::string_view text = Trimmed(raw);
    if (text.empty())
        return {};
    if (StartsWithNoCase(text, "file://")) {
        std::string_view rest = text.substr(7);
        // file://host/path: only this machine's files can be meant.
        if (!rest.starts_with("/")) {
            const std::size_t slash = rest.find('/');
            if (slash == std::string_view::npos)
                return {};
            rest = rest.substr(slash);
        }
        // Decoding comes before the drive test, so an escaped colon is recognised too.
        std::string path = PercentDecoded(rest);
        // file:///C:/Music/a.mp3
        if (path.size() >= 3 && path[0] == '/' && HasDriveLetter(std::string_view(path).substr(1)))
            path.erase(0, 1);
        return LocalPath(path, folder);
    }
    if (IsUrl(text))
        return std::string(text);
    return LocalPath(text, folder);
}

std::string_view WithoutBom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// UTF-8 is tried first because Windows-1251 text with Cyrillic letters rarely forms valid UTF-8,
// while any bytes could pass for a single-byte encoding. Plain ASCII comes back unchanged.
std::string AsUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    return Cp1251ToUtf8(text);
}

} // namespace quib
