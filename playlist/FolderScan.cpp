/*
 * Finds the audio files below a folder and puts them in the order a person expects. A Walker lists
 * one folder at a time, sorts its files and subfolders with NaturalLess, appends the files and
 * then descends into the subfolders. NaturalLess compares digit runs as numbers and other
 * characters without regard to case, decoding UTF-8 as it goes. The extension table serves both
 * the scan's filter and the pattern list.
 */
#include "playlist/FolderScan.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace quib {

namespace {

// What the audio library decodes, lower case, without the dot.
constexpr std::array<std::string_view, 44> kAudioExtensions{
    "aac",  "ac3", "aif",  "aifc", "aiff", "amr",  "ape", "asf",  "au",  "avi", "caf",
    "dat",  "dts", "flac", "flv",  "it",   "m4a",  "m4b", "mka",  "mo3", "mod", "mp+",
    "mp1",  "mp2", "mp3",  "mp4",  "mpc",  "mpeg", "mpg", "mpp",  "mtm", "oga", "ogg",
    "opus", "s3m", "snd",  "spx",  "tta",  "umx",  "wav", "webm", "wma", "wmv", "wv"};

// One code point of UTF-8 at text[i], i moved past it; a broken sequence's first byte
// stands for itself.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The bounds test comes before the loop, so that byte(i + k) never reads past the text.
    bool whole = extra > 0 && i + extra < text.size();
    // The mask keeps the lead byte's payload bits: for D0 94, 0xD0 & 0x1F is 0x10, and the loop
    // makes it 0x414. ASCII has no extra bytes, so whole is false and the byte is returned as it
    // is below.
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; whole && k <= extra; ++k) {
        whole = (byte(i + k) & 0xC0) == 0x80;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!whole) {
        ++i;
        return lead;
    }
    i += extra + 1;
    return cp;
}

char32_t Folded(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0x410 && c <= 0x42F) // А .. Я
        return c + 32;
    // These capitals lie 80 below their small letters: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) // Ё and the other letters before А
        return c + 80;
    // 0xD7 is the multiplication sign, which has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals
        return c + 32;
    return c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares the digit runs starting at a[i] and b[j] as numbers; moves both past their runs.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    // Leading zeros are skipped, but a run's last digit stays, so "000" is compared as "0".
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1]))
        ++j;
    std::size_t ie = i;
    std::size_t je = j;
    while (ie < a.size() && IsDigit(a[ie]))
        ++ie;
    while (je < b.size() && IsDigit(b[je]))
        ++je;
    int result = 0;
    // With the zeros gone, the longer run is the larger number, and equal lengths compare digit by
    // digit: 9 sorts before 10. Nothing is converted to an integer, so long runs cannot overflow.
    if (ie - i != je - j)
        result = ie - i < je - j ? -1 : 1;
    else if (const int c = a.substr(i, ie - i).compare(b.substr(j, je - j)); c != 0)
        result = c < 0 ? -1 : 1;
    i = ie;
    j = je;
    return result;
}

int NaturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int c = CompareNumbers(a, i, b, j); c != 0)
                return c;
            // Both positions already stand past their equal numbers.
            continue;
        }
        const char32_t ca = Folded(NextCodePoint(a, i));
        const char32_t cb = Folded(NextCodePoint(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // All of the shorter text matched, so the one with characters left sorts after it.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return lower;
}

// Identifies a folder whatever path led to it. An inode number is unique only within its device,
// so both are kept; the ordering is what std::set needs.
struct FolderId {
    dev_t device;
    ino_t inode;
    friend auto operator<=>(const FolderId&, const FolderId&) = default;
};

class Walker {
public:
    std::vector<std::string> files;

    void Walk(const std::string& folder) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return;
        // A folder already visited is not entered again, which ends loops made by symbolic links
        // and keeps a folder reached by two paths from being listed twice.
        if (!visited_.insert({st.st_dev, st.st_ino}).second)
            return;
        std::vector<std::string> ownFiles;
        std::vector<std::string> subfolders;
        List(folder, ownFiles, subfolders);
        const auto natural = [](const std::string& x, const std::string& y) {
            return NaturalLess(x, y);
        };
        // readdir promises no order, hence the sorting.
        std::sort(ownFiles.begin(), ownFiles.end(), natural);
        std::sort(subfolders.begin(), subfolders.end(), natural);
        const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
        for (const std::string& name : ownFiles)
            files.push_back(prefix + name);
        // List has closed its directory by now, so the number of open ones does not grow with
        // depth.
        for (const std::string& name : subfolders)
            Walk(prefix + name);
    }

private:
    static void List(const std::string& folder, std::vector<std::string>& ownFiles,
                     std::vector<std::string>& subfolders) {
        // A folder that cannot be opened adds nothing, and the walk goes on with the others.
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
        while (const dirent* entry = ::readdir(dir)) {
            // The view points into readdir's entry, which the next call may overwrite;
            // emplace_back below makes a copy.
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st {};
            // stat follows a symbolic link to what it names; a dangling one is skipped.
            if (::stat((prefix + std::string(name)).c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                subfolders.emplace_back(name);
            else if (S_ISREG(st.st_mode) && HasAudioExtension(name))
                ownFiles.emplace_back(name);
        }
        ::closedir(dir);
    }

    std::set<FolderId> visited_;
};

} // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    const int c = NaturalCompare(a, b);
    // "01" and "1" are equal as numbers, so the plain byte comparison decides and distinct names
    // keep a fixed order.
    return c != 0 ? c < 0 : a < b;
}

bool HasAudioExtension(std::string_view fileName) {
    // The last dot counts: "a.mp3.txt" has the extension "txt" and is refused.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == fileName.size())
        return false;
    const std::string extension = LowerAscii(fileName.substr(dot + 1));
    return std::find(kAudioExtensions.begin(), kAudioExtensions.end(), extension) !=
           kAudioExtensions.end();
}

std::string AudioFilePatterns() {
    std::string patterns;
    for (std::string_view extension : kAudioExtensions) {
        // The separator goes between patterns only, giving "*.aac;*.ac3" and so on.
        if (!patterns.empty())
            patterns += ';';
        patterns += "*.";
        patterns += extension;
    }
    return patterns;
}

std::vector<std::string> AudioFilesBelow(const std::string& folder) {
    Walker walker;
    walker.Walk(folder);
    // A member of a local object is not moved implicitly on return; without std::move the list
    // would be copied.
    return std::move(walker.files);
}

} // namespace quib
