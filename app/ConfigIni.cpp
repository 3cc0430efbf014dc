/*
 * Holds an INI text as a list of lines, so that single keys can change while the other lines stay.
 * Parse splits the text, Value and SetValue find a section and then a key by walking the lines,
 * and Text joins them again. No index is kept, so a lookup sees earlier edits at once. Names
 * compare without regard to ASCII case, and of repeated sections or keys the first counts.
 */
#include "app/ConfigIni.h"

#include <charconv>

namespace quib {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The result is a view into s and lives no longer than the text behind it.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    // Text after the bracket is ignored, and a missing bracket is tolerated: "[Main" names Main
    // too.
    return Trimmed(t.substr(1, close == std::string_view::npos ? t.npos : close - 1));
}

// A line such as ";Left=5" yields the name ";Left", so it does not match the key Left.
std::optional<std::string_view> KeyName(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trimmed(line.substr(0, eq));
}

} // namespace

ConfigIni ConfigIni::Parse(std::string_view text) {
    ConfigIni ini;
    if (text.starts_with(kUtf8Bom)) {
        ini.bom_ = true;
        text.remove_prefix(kUtf8Bom.size());
    }
    // The first line alone decides the line end; Text then uses it for the whole file, even a
    // mixed one.
    const auto firstNewline = text.find('\n');
    if (firstNewline != std::string_view::npos && firstNewline > 0 &&
        text[firstNewline - 1] == '\r')
        ini.lineEnd_ = "\r\n";
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        // A final newline adds no empty line: "a\n" gives one line. Text ends every line, so a
        // file without a final newline gains one.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    }
    return ini;
}

// Gives the index after the header, which equals the line count when the header is the last line.
std::optional<std::size_t> ConfigIni::SectionStart(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (const auto name = SectionName(lines_[i]); name && SameName(*name, section))
            return i + 1;
    return std::nullopt;
}

// The end is exclusive: the next header's index, or the line count.
std::size_t ConfigIni::SectionEnd(std::size_t start) const {
    std::size_t i = start;
    while (i < lines_.size() && !SectionName(lines_[i]))
        ++i;
    return i;
}

std::optional<ConfigIni::KeyLine> ConfigIni::FindKey(std::size_t start, std::size_t end,
                                                     std::string_view key) const {
    for (std::size_t i = start; i < end; ++i)
        if (const auto name = KeyName(lines_[i]); name && SameName(*name, key))
            return KeyLine{i, std::string(*name)};
    return std::nullopt;
}

std::optional<std::string> ConfigIni::Value(std::string_view section, std::string_view key) const {
    const auto start = SectionStart(section);
    if (!start)
        return std::nullopt;
    const auto line = FindKey(*start, SectionEnd(*start), key);
    if (!line)
        return std::nullopt;
    // FindKey returns only lines with '=', so the search succeeds. The first one splits the line:
    // "a=b=c" gives "b=c".
    const std::string& text = lines_[line->index];
    return std::string(Trimmed(std::string_view(text).substr(text.find('=') + 1)));
}

void ConfigIni::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto start = SectionStart(section);
    if (!start) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(keyLine));
        return;
    }
    const std::size_t end = SectionEnd(*start);
    if (const auto found = FindKey(*start, end, key)) {
        // Keeps the file's spelling of the key but not the blanks around it: "left = 5" set to 7
        // becomes "left=7".
        lines_[found->index] = found->key + "=" + std::string(value);
        return;
    }
    // After the section's last line that is not blank, so the blank line that usually
    // separates it from the next section stays where it is.
    std::size_t insertAt = end;
    // Stopping at the section's start puts the key right below the header when only blank lines
    // follow it.
    while (insertAt > *start && Trimmed(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

std::string ConfigIni::Text() const {
    std::string text = bom_ ? std::string(kUtf8Bom) : std::string{};
    for (const std::string& line : lines_)
        text += line + lineEnd_;
    return text;
}

std::optional<int> ParseIniInt(std::string_view text) {
    // from_chars accepts no plus sign, so it is removed here; the check after it keeps "+-5" from
    // being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits an int: "12px" stops early and "99999999999" is
    // out of range, so both give nothing.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quib
