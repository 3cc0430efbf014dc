#pragma once

#include "app/ConfigIni.h"
#include "platform/gfx/Rect.h"

#include <functional>

#include <stdexcept>
#include <string>

namespace quib {

// What the configuration file remembers between runs: where the two windows stood, the
// playlist window's size and the chosen visualisation.
struct ConfigValues {
    gfx::Point main;    // Main/Left, Main/Top
    gfx::Rect playList; // PlayList/Left, Top, Width, Height
    int modeVis = -1;   // Main/ModeVis, as stored; the visualisation host maps it
    friend bool operator==(const ConfigValues&, const ConfigValues&) = default;
};

// The file exists but cannot be read or replaced; the text names the file and the reason.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMinPlayListWidth = 291;
inline constexpr int kMinPlayListHeight = 200;
// Beyond what a window system can place: larger stored numbers are brought to these.
inline constexpr int kMaxWindowCoordinate = 32767;
// A configuration file larger than this is not read, and not replaced either.
inline constexpr std::size_t kMaxConfigFileBytes = 1 << 20;

// The ranges applied on reading, in their order: the playlist window's size first, then its
// position brought onto a screen of screenWidth x screenHeight for that size. The main
// window's position is taken as it is.
ConfigValues ApplyConfigRanges(ConfigValues values, int screenWidth, int screenHeight);

// Reads path (program folder + "data/config.ini"). A missing file, section or key, or a
// value that is no integer, gives the value of `defaults`; the ranges apply all the same.
// A file that exists but cannot be read also gives the defaults, and `problem` (when given)
// says why; otherwise it is left empty.
ConfigValues LoadConfig(const std::string& path, const ConfigValues& defaults, int screenWidth,
                        int screenHeight, std::string* problem = nullptr);

// Writes the seven keys into path, keeping every other line of the file. The new text goes
// to a temporary file beside it that then replaces the file, so a failed write leaves the
// old file whole. Creates no folder. Throws ConfigError when the folder is missing or not
// writable, or when the existing file cannot be read (it is then left alone).
void SaveConfig(const std::string& path, const ConfigValues& values);
// The seven keys set into ini.
void SetConfigValues(ConfigIni& ini, const ConfigValues& values);

// The keys of path as they stand (empty for a missing file), for settings that read their
// own sections. Throws ConfigError when the file exists but cannot be read.
ConfigIni ReadConfigFile(const std::string& path);

// Lets `change` set keys of path and writes the file the way SaveConfig does, every other
// line kept. Throws ConfigError as SaveConfig does.
void UpdateConfigFile(const std::string& path, const std::function<void(ConfigIni&)>& change);

} // namespace quib
