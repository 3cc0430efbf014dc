#pragma once

#include "app/ConfigIni.h"
#include "platform/gfx/Rect.h"

#include <functional>

#include <stdexcept>
#include <string>
#include <string_view>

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

// The values a configuration text holds, before the ranges of ApplyConfigRanges; what it
// lacks, or holds as no integer, comes from `defaults`. Numbers beyond what a window system
// can place are brought to kMaxWindowCoordinate.
ConfigValues ConfigFromText(std::string_view text, const ConfigValues& defaults);
// The text SaveConfig writes: `old` (the file's text, empty for none) with the seven keys
// set and every other line kept.
std::string ConfigText(std::string_view old, const ConfigValues& values);

// Reads path (program folder + "data/config.ini"). A missing file, section or key, or a
// value that is no integer, gives the value of `defaults`; the ranges apply all the same.
// A file that exists but cannot be read, or is no regular file (a pipe is not waited on),
// also gives the defaults, and `problem` (when given) says why; otherwise it is left empty.
// Temporary files that a save cut short left beside the file are removed.
ConfigValues LoadConfig(const std::string& path, const ConfigValues& defaults, int screenWidth,
                        int screenHeight, std::string* problem = nullptr);

// Writes the seven keys into path, keeping every other line of the file. The new text goes
// to a temporary file beside it that then replaces the file, so a failed write leaves the
// old file whole; where the folder takes no new file but the file itself may be written,
// the file is rewritten in place instead. A missing folder (data/) is created, private to
// the user. Throws ConfigError when neither way works, or when the existing file cannot be
// read or is no regular file (it is then left alone).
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
