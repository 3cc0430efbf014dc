// quib-probe: shows what the player makes of media files, one line each.

#include "playlist/AddTrack.h"
#include "playlist/TrackText.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs each file through the playlist's own AddTrack and prints the resulting fields, or the
// reason it was refused, as one tab-separated line. main reads the whole command line first, then
// starts the audio library, calls Probe for each path in order and frees the library. A refused
// file does not change the exit status, which stays 0.
constexpr const char* kHelp =
    "Usage: quib-probe [--] FILE...\n"
    "Adds each FILE to a scratch playlist the way the player does and prints one\n"
    "tab-separated line per FILE:\n"
    "  path, title, time, format, bit rate (kbit/s), sample rate (Hz), size (MB),\n"
    "  the now-playing line, the playlist row's info line\n"
    "or, for a file the player would not add:\n"
    "  path, \"not added\", the reason\n"
    "Tabs and line breaks inside a field are printed as spaces. Titles come from\n"
    "ID3v1 tags (.mp3), Vorbis comments (.ogg) and ASF descriptions (.wma) first\n"
    "(extensions matched case-sensitively, as the player does), else from any tag\n"
    "TagLib reads (ID3v2, APEv2, Vorbis comments, MP4, ASF, RIFF INFO, ...), else\n"
    "from the file name. The format is MP3, MP4, WAV, WMA or OGG for those\n"
    "extensions and the codec's name for others. No sound is played and no\n"
    "display is needed.\n"
    "Exit status: 0 when the files could be probed, 1 when the audio library\n"
    "could not start, 2 for a wrong command line.\n";

// Swaps separators one for one, so a title cannot add a column or a line; "a\r\nb" becomes a, two
// spaces, b.
std::string Field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

void PrintLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += Field(fields[i]);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

// Works out the reason after the fact: the path is tested first, and only if that finds nothing
// wrong is the library's last error used, so call this right after the failed AddTrack.
std::string WhyNotAdded(const std::string& path) {
    if (path.empty())
        return "empty path";
    if (!quib::FileExists(path)) {
        std::error_code error;
        return std::filesystem::exists(path, error) ? "not a regular file" : "no such file";
    }
    std::string why = "the audio library cannot open it";
    const char* detail = QuibAudio_LastError();
    if (detail && *detail)
        why += std::string(": ") + detail;
    return why;
}

void Probe(const std::string& path) {
    // A fresh model for each file means a count of 0 can only be about this path.
    quib::PlayListModel model;
    quib::AddTrack(model, path, 0);
    if (model.Count() == 0) {
        PrintLine({path, "not added", WhyNotAdded(path)});
        return;
    }
    const quib::MusicInfo& r = model.PlayListData[0][0];
    PrintLine({path, r.Title, r.Time, r.Format, std::to_string(r.BitRate),
               std::to_string(r.ChannelInfo.freq), r.Size, quib::NowPlayingText(r),
               quib::ItemInfoText(r)});
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends the run at once, even with paths before it.
        if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" is taken as a path, and after "--" so is an argument like -x.mp3.
        if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "quib-probe: unknown option %s (try --help)\n", arg.c_str());
            return 2;
        }
        paths.push_back(arg);
    }
    if (paths.empty()) {
        std::fputs("quib-probe: no files given (try --help)\n", stderr);
        return 2;
    }
    // Has to come before the first Probe, since AddTrack opens files through this library.
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "quib-probe: the audio library could not start: %s\n",
                     QuibAudio_LastError());
        return 1;
    }
    for (const auto& path : paths)
        Probe(path);
    BASS_Free();
    return 0;
}
