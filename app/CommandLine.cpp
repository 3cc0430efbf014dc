/*
 * Turns the argument list into one CommandLine value and supplies the help and version texts.
 * ParseCommandLine separates options from positional arguments, then FilesOf makes paths of the
 * latter by way of FileUriPath and PercentDecoded. The disk is consulted only through the isFile
 * test passed in, and nothing here prints or exits: the caller acts on the returned action.
 */
#include "app/CommandLine.h"

#include <array>
#include <utility>

#ifndef QUIB_VERSION
// A build that defines no version still compiles and reports "Quib unknown".
#define QUIB_VERSION "unknown"
#endif

namespace quib {

namespace {

struct OptionName {
    std::string_view longName;
    std::string_view shortName;
    CommandLine::Action action;
};

// An empty short name matches no argument, because ParseCommandLine compares only arguments of at
// least two characters with this table.
constexpr std::array kActionOptions{
    OptionName{"--help", "-h", CommandLine::Action::Help},
    OptionName{"--version", "-V", CommandLine::Action::Version},
    OptionName{"--play-pause", "", CommandLine::Action::PlayPause},
    OptionName{"--stop", "", CommandLine::Action::Stop},
    OptionName{"--next", "", CommandLine::Action::Next},
    OptionName{"--previous", "", CommandLine::Action::Previous},
};

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Fails as a whole on a cut or non-hexadecimal escape rather than keeping it as text. "%00" fails
// too, since a zero byte would end the path early in the C file calls.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be present: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" has
        // size 3 and gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\0')
            return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// Text that FileUriPath refuses, such as a plain path or a URI with a foreign host, passes through
// unchanged.
std::string AsPath(const std::string& argument) {
    if (std::optional<std::string> path = FileUriPath(argument))
        return *path;
    return argument;
}

// The positional arguments as paths: one joined path where the shell split one at spaces.
std::vector<std::string> FilesOf(const std::vector<std::string>& positional,
                                 const FileTest& isFile) {
    std::vector<std::string> files;
    for (const std::string& argument : positional)
        files.push_back(AsPath(argument));
    if (files.size() < 2)
        return files;
    bool everyOneAFile = true;
    for (const std::string& file : files)
        everyOneAFile = everyOneAFile && isFile(file);
    if (!everyOneAFile) {
        // Joins the arguments as typed, not the decoded paths. When the joined text names no file
        // either, the separate paths are returned, so missing files still reach the caller.
        const std::string joined = Joined(positional);
        if (isFile(joined))
            return {joined};
    }
    return files;
}

} // namespace

std::optional<std::string> FileUriPath(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size())
        return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (static_cast<char>(uri[i] | (i < 4 ? 0x20 : 0)) != kScheme[i])
            return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    rest = rest.substr(slash);
    // The query and fragment are cut before decoding, so an escaped "%3F" or "%23" remains part of
    // the file name.
    if (const std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos)
        rest = rest.substr(0, end);
    return PercentDecoded(rest);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const FileTest& isFile) {
    CommandLine line;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" and an empty argument are shorter than two characters and count as files.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--enqueue" || argument == "-e") {
            line.enqueue = true;
            continue;
        }
        if (argument == "--fresh") {
            line.fresh = true;
            continue;
        }
        bool known = false;
        for (const OptionName& option : kActionOptions) {
            if (argument != option.longName && argument != option.shortName)
                continue;
            known = true;
            // Help and version win over everything else; of two commands the last counts.
            if (line.action != CommandLine::Action::Help &&
                line.action != CommandLine::Action::Version)
                line.action = option.action;
        }
        // An unknown option ends the parse at once, even after --help, and leaves files empty.
        if (!known) {
            line.action = CommandLine::Action::Invalid;
            line.problem = "unknown option " + argument + " (see --help)";
            return line;
        }
    }
    // Waits for the end of the loop because a split path can be recognised only from all
    // positional arguments together.
    line.files = FilesOf(positional, isFile);
    if (line.IsTransport() && (!line.files.empty() || line.enqueue)) {
        line.action = CommandLine::Action::Invalid;
        line.problem = "a transport option takes no files";
    }
    return line;
}

std::string UsageText(std::string_view programName) {
    std::string name(programName.empty() ? "quib" : programName);
    return "Usage: " + name +
           " [OPTION]... [FILE]...\n"
           "A skinned audio player. Plays the first FILE and lists the others after it;\n"
           "when a player already runs, the files are handed to it.\n"
           "FILE may be a path or a file:// URI.\n"
           "\n"
           "  -e, --enqueue   append the files to the current playlist instead of\n"
           "                  replacing it\n"
           "      --fresh     start without the playlists kept from the last run,\n"
           "                  and keep none of this one\n"
           "      --play-pause, --stop, --next, --previous\n"
           "                  send that command to the running player\n"
           "  -h, --help      show this help and exit\n"
           "  -V, --version   show the version and exit\n"
           "      --          every argument after it is a file\n";
}

std::string VersionText() {
    return std::string("Quib ") + QUIB_VERSION + "\n";
}

} // namespace quib
