#pragma once

#include "app/ConfigIni.h"

#include <string>

namespace quib {

// The settings window's own choices, kept in the configuration's section Settings, and the
// chosen skin (Main/Skin). Missing or unreadable keys keep the defaults; numbers are
// brought into their ranges.
struct PlayerSettings {
    int crossFadeMs = 1000;      // 0 .. 10000; 0 cuts over at once
    bool fadeAllFormats = false; // WMA, AAC and MP4 fade too
    std::string outputDevice;    // an SDL output device's name; empty: the default one
    bool showRemainingAtStart = false;
    bool alwaysOnTop = false;
    int snapDistance = 10; // pixels, 0 .. 50
    std::string skin = "MainSkin";
    std::string language = "ru";   // Main/Language: i18n's configuration name of the language
    bool rememberPlayLists = true; // the playlists are kept between runs
    std::string cdDevice; // the CD drive (or disc image) "Диск" reads; empty: the first
    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

PlayerSettings ReadPlayerSettings(const ConfigIni& ini);
void WritePlayerSettings(ConfigIni& ini, const PlayerSettings& settings);

// A skin folder's name: not empty, not "." or "..", no '/' and no control character.
bool IsSkinName(const std::string& name);

} // namespace quib
