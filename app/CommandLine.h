#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// What the player was asked to do by its command line. Needs no window: the program entry
// reads it before it looks for a running instance.
struct CommandLine {
    enum class Action {
        Run,       // open `files` (if any) and run, or hand them to the running player
        Help,      // print the usage and end
        Version,   // print the version and end
        PlayPause, // send that command to the running player
        Stop,
        Next,
        Previous,
        Invalid, // `problem` says why
    };

    Action action = Action::Run;
    // Append the files to the current playlist instead of replacing it.
    bool enqueue = false;
    // Start without the playlists kept from the last run, and keep none of this one.
    bool fresh = false;
    // The files, in order, as local paths (file:// URIs decoded).
    std::vector<std::string> files;
    std::string problem;

    bool IsTransport() const {
        return action == Action::PlayPause || action == Action::Stop || action == Action::Next ||
               action == Action::Previous;
    }
};

// Tells whether a path names an existing regular file; replaceable for tests.
using FileTest = std::function<bool(const std::string& path)>;

// Reads the arguments 1 .. n. Options come anywhere before "--"; after it everything is a
// file. A file:// URI becomes its local path. Arguments that do not each name a file while
// their space-joined text does are one path with spaces that the shell split (the unquoted
// "/My Music/x.mp3").
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const FileTest& isFile);

// The local path of a "file://" URI (host empty or "localhost", percent escapes decoded), or
// nothing for any other text or a URI that names no local path.
std::optional<std::string> FileUriPath(std::string_view uri);

std::string UsageText(std::string_view programName);
std::string VersionText();

} // namespace quib
