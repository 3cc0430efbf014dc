#pragma once

#include "app/CommandLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace quib {

// What a second instance hands the running one. A plain text (empty, or beginning with a
// space) is the forwarded command line of old: it names one file that replaces the current
// playlist. Everything else travels tagged: a zero byte, the command's name, and for each
// file a zero byte and its path, which no path can contain.
struct InstanceMessage {
    enum class Kind { PlainText, Open, Enqueue, PlayPause, Stop, Next, Previous, Unknown };

    Kind kind = Kind::PlainText;
    std::string text;               // PlainText: the text as it came; Unknown: the command
    std::vector<std::string> files; // Open, Enqueue
};

// The text a second instance sends for its command line: relative files get workingFolder
// put in front (none when it is empty), since the running instance resolves paths against
// its own. One file to open, or none, goes as plain text.
std::string MessageFor(const CommandLine& line, const std::string& workingFolder);

InstanceMessage ParseInstanceMessage(std::string_view text);

} // namespace quib
