#pragma once

#include <string>
#include <string_view>

namespace quib {

// Writes bytes as the whole content of path. The text goes to a temporary file beside it
// that then replaces the file, so a failure leaves the old file whole; where the folder
// cannot take a temporary file but the file itself is writable, the file is rewritten in
// place (truncated, written, synced). Returns "" on success, else what failed and why.
std::string ReplaceFileContents(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& into);

} // namespace quib
