#pragma once

#include <string>
#include <string_view>

namespace quib {

// The folder of the running executable, ending in '/', read from /proc/self/exe on first use
// and kept for the whole run. Throws std::system_error if the link cannot be read.
const std::string& ProgramFolder();

// Replaces the program folder for the rest of the run (tests, tools that work on another
// program folder). A missing trailing '/' is added.
void OverrideProgramFolder(std::string folder);

// Program folder + "Skins/MainSkin/" + fileName, by plain concatenation.
std::string SkinPath(std::string_view fileName);

// The folder part of an executable's path, ending in '/': "/opt/quib/player" -> "/opt/quib/".
std::string FolderOf(std::string_view executablePath);

} // namespace quib
