#pragma once

#include "tags/FileSource.h"

#include <optional>
#include <string>

namespace quib {

// The frame every tag reader's ReadFromFile shares: the reader is reset, the file opened and
// handed to its ReadFrom. Nothing when the file does not open (the reader stays reset); what
// a reader does then is its own rule.
template <class Reader>
std::optional<bool> ReadTagFile(Reader& reader, const std::string& fileName) {
    reader.Reset();
    FileSource file;
    if (!file.Open(fileName))
        return std::nullopt;
    return reader.ReadFrom(file);
}

} // namespace quib
