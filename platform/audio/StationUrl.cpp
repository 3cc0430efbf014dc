#include "platform/audio/StationUrl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace quibaudio {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The path of a URL without its query and fragment, in lower case.
std::string LowerPath(std::string_view url) {
    const size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return {};
    rest = rest.substr(slash);
    rest = rest.substr(0, rest.find_first_of("?#"));
    return Lower(rest);
}

} // namespace

std::optional<std::string> StationFetchUrl(std::string_view url) {
    url = Trim(url);
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ')
            return std::nullopt;
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos)
        return std::nullopt;
    const std::string scheme = Lower(url.substr(0, sep));
    std::string_view rest = url.substr(sep + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Without an '@', rfind gives npos and the + 1 wraps to 0, keeping the whole authority.
    // "user@:80" leaves ":80", which has no host.
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    if (host.empty() || host.front() == ':')
        return std::nullopt;
    if (scheme == "http" || scheme == "https")
        return scheme + "://" + std::string(rest);
    if (scheme == "icy")
        return "http://" + std::string(rest);
    return std::nullopt;
}

bool IsPlaylistResponse(std::string_view mimeType, std::string_view url) {
    const std::string mime = Lower(Trim(mimeType.substr(0, mimeType.find(';'))));
    if (mime == "audio/x-mpegurl" || mime == "audio/mpegurl" || mime == "application/x-mpegurl" ||
        mime == "application/vnd.apple.mpegurl" || mime == "audio/x-scpls" ||
        mime == "audio/scpls" || mime == "application/pls+xml")
        return true;
    // Tested after the playlist types, since several of those also start with "audio/". Other
    // types, such as "text/plain" or an empty one, are decided by the path.
    if (mime.starts_with("audio/") || mime == "application/ogg")
        return false;
    const std::string path = LowerPath(url);
    return path.ends_with(".m3u") || path.ends_with(".m3u8") || path.ends_with(".pls");
}

std::optional<std::string> FirstPlaylistEntry(std::string_view body) {
    std::map<long, std::string> plsFiles; // PLS: FileN=..., in the order of N
    size_t at = 0;
    while (at < body.size()) {
        // A CRLF yields an extra empty line, which is skipped below.
        size_t end = body.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = Trim(body.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (Lower(line.substr(0, 4)) == "file") {
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos) {
                const std::string number(line.substr(4, eq - 4));
                char* stop = nullptr;
                const long n = std::strtol(number.c_str(), &stop, 10);
                // The digits must fill the whole key: "File2=" counts, "File=" and "File2x=" do
                // not. For a repeated number emplace keeps the first address.
                if (!number.empty() && stop && *stop == '\0' &&
                    StationFetchUrl(line.substr(eq + 1)))
                    plsFiles.emplace(n, std::string(Trim(line.substr(eq + 1))));
                continue;
            }
        }
        // Before any FileN entry, a plain address is returned at once; after one, plain lines are
        // ignored.
        if (plsFiles.empty() && StationFetchUrl(line))
            return std::string(line);
    }
    if (!plsFiles.empty())
        return plsFiles.begin()->second;
    return std::nullopt;
}

std::optional<std::string> IcyStreamTitle(std::string_view block) {
    constexpr std::string_view kKey = "StreamTitle='";
    const size_t start = block.find(kKey);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = block.substr(start + kKey.size());
    // The title ends at the quote before the next ';' that ends the field; a
    // title may itself hold quotes.
    size_t end = rest.find("';");
    // "It's me';" ends after "me", since the inner quote has no ';' behind it. A block without
    // "';" ends at its last quote, or at its end if it has none.
    if (end == std::string_view::npos)
        end = rest.rfind('\'');
    if (end == std::string_view::npos)
        end = rest.size();
    std::string title(rest.substr(0, end));
    // ICY pads metadata blocks with NULs, so the title is cut at the first one. An empty title
    // comes back as an empty string, distinct from nullopt.
    title.erase(std::find(title.begin(), title.end(), '\0'), title.end());
    return std::string(Trim(title));
}

} // namespace quibaudio
