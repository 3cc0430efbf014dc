#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quib {

// True when a's name sorts before b's the way a file manager sorts: letters compared without
// regard to case (Latin and Cyrillic), runs of digits compared as numbers, so "2 x" comes
// before "10 x". Names equal that way fall back to their bytes, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

// True for a file name whose extension (any case) is one the audio library opens.
bool HasAudioExtension(std::string_view fileName);

// The same extensions as an open dialog's patterns: "*.aac;*.ac3;...".
std::string AudioFilePatterns();

// Every audio file below folder, folder by folder: a folder's own files in natural order,
// then its subfolders in natural order, each walked the same way. Symbolic links are
// followed; a folder reached a second time (a link loop, or two links to one folder) is not
// walked again. Folders that cannot be read are skipped. Plain file-system work: callers run
// it off the UI thread.
std::vector<std::string> AudioFilesBelow(const std::string& folder);

} // namespace quib
