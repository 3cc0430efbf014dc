#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// The text of an initialisation file, read and changed one key at a time the classic way:
// "[Section]" lines open sections, "key=value" lines hold values, section and key names
// compare without regard to ASCII letter case and the first match wins. Every line the
// program does not change stays as it was, comments and unknown keys included; the line
// ending of the first line ("\r\n" or "\n") is kept for the whole file. Every carriage
// return at a line's end is part of its ending, and a UTF-8 byte-order mark before the
// first line is kept in front of it without hiding that line.
class ConfigIni {
public:
    ConfigIni() = default;
    static ConfigIni Parse(std::string_view text);

    // The value with the spaces around it removed, or nothing for a missing key.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Replaces the key's line, or adds it after the last line of its section, or adds the
    // section at the end of the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

private:
    struct KeyLine {
        std::size_t index;
        std::string key; // as spelt in the file
    };
    std::optional<std::size_t> SectionStart(std::string_view section) const;
    std::size_t SectionEnd(std::size_t start) const;
    std::optional<KeyLine> FindKey(std::size_t start, std::size_t end, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string lineEnd_ = "\n";
    bool bom_ = false;
};

// A decimal integer with an optional sign that fits 32 bits, or nothing: "12" and "-4" are
// read, "12px", "0x1F", "" and "99999999999" are not.
std::optional<int> ParseIniInt(std::string_view text);

} // namespace quib
