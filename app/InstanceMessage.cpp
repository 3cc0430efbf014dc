/*
 * Writes and reads the text that one instance hands to another. MessageFor turns a command line
 * into either a plain text or zero-separated fields, and ParseInstanceMessage tells the two apart
 * by the first byte. Both use kCommands, so a command's name is the same in both directions.
 */
#include "app/InstanceMessage.h"

#include <array>

namespace quib {

namespace {

struct CommandName {
    InstanceMessage::Kind kind;
    std::string_view name;
};

constexpr std::array kCommands{
    CommandName{InstanceMessage::Kind::Open, "open"},
    CommandName{InstanceMessage::Kind::Enqueue, "enqueue"},
    CommandName{InstanceMessage::Kind::PlayPause, "play-pause"},
    CommandName{InstanceMessage::Kind::Stop, "stop"},
    CommandName{InstanceMessage::Kind::Next, "next"},
    CommandName{InstanceMessage::Kind::Previous, "previous"},
};

// A playback action takes precedence over the enqueue flag, which counts only when the action is
// none of the four named here.
InstanceMessage::Kind KindOf(const CommandLine& line) {
    switch (line.action) {
    case CommandLine::Action::PlayPause:
        return InstanceMessage::Kind::PlayPause;
    case CommandLine::Action::Stop:
        return InstanceMessage::Kind::Stop;
    case CommandLine::Action::Next:
        return InstanceMessage::Kind::Next;
    case CommandLine::Action::Previous:
        return InstanceMessage::Kind::Previous;
    default:
        return line.enqueue ? InstanceMessage::Kind::Enqueue : InstanceMessage::Kind::Open;
    }
}

std::string Absolute(const std::string& path, const std::string& workingFolder) {
    if (path.empty() || path.front() == '/' || workingFolder.empty())
        return path;
    return workingFolder + (workingFolder.back() == '/' ? "" : "/") + path;
}

} // namespace

std::string MessageFor(const CommandLine& line, const std::string& workingFolder) {
    std::vector<std::string> files;
    for (const std::string& file : line.files)
        files.push_back(Absolute(file, workingFolder));
    const InstanceMessage::Kind kind = KindOf(line);
    // With one file the leading space keeps the text from being empty; an empty text stands for no
    // file at all.
    if (kind == InstanceMessage::Kind::Open && files.size() <= 1)
        return files.empty() ? std::string() : " " + files.front();
    // Enqueuing a.mp3 from /music gives a zero byte, "enqueue", a zero byte and "/music/a.mp3".
    std::string text(1, '\0');
    for (const CommandName& command : kCommands)
        if (command.kind == kind)
            text += command.name;
    for (const std::string& file : files)
        text += std::string(1, '\0') + file;
    return text;
}

InstanceMessage ParseInstanceMessage(std::string_view text) {
    InstanceMessage message;
    if (text.empty() || text.front() != '\0') {
        message.text = std::string(text);
        return message;
    }
    std::vector<std::string> fields;
    std::size_t start = 1;
    for (;;) {
        const std::size_t end = text.find('\0', start);
        // For the last field end is npos; the count is then far too large and substr cuts it at
        // the end of the text.
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Unknown stands unless a name matches. A lone zero byte yields one empty field and stays
    // Unknown.
    message.kind = InstanceMessage::Kind::Unknown;
    message.text = fields.front();
    for (const CommandName& command : kCommands)
        if (command.name == fields.front())
            message.kind = command.kind;
    const bool takesFiles = message.kind == InstanceMessage::Kind::Open ||
                            message.kind == InstanceMessage::Kind::Enqueue;
    if (takesFiles)
        message.files.assign(fields.begin() + 1, fields.end());
    else if (fields.size() > 1 && message.kind != InstanceMessage::Kind::Unknown)
        message.kind = InstanceMessage::Kind::Unknown; // a command with files is not one we sent
    return message;
}

} // namespace quib
