/*
 * Carries PlayerSettings between the configuration and the program. Reading starts from the
 * struct's defaults and replaces a field only when its key is there and passes its check, so one
 * bad key leaves the others alone. Writing checks nothing; ranges are applied at the next read.
 * Reader and writer must agree on sections and keys, or a choice is lost.
 */
#include "app/PlayerSettings.h"

#include <algorithm>

namespace quib {

namespace {

constexpr const char* kSection = "Settings";
constexpr int kMaxCrossFadeMs = 10000;
constexpr int kMaxSnapDistance = 50;

// Leaves value untouched when the key is missing or isn't a number; a number out of range moves to
// the nearest limit, so a CrossFade of 20000 becomes 10000.
void ReadInt(const ConfigIni& ini, const char* key, int& value, int low, int high) {
    if (const auto text = ini.Value(kSection, key))
        if (const auto number = ParseIniInt(*text))
            value = std::clamp(*number, low, high);
}

// Accepts exactly "0" or "1"; text such as "true" keeps the default.
void ReadBool(const ConfigIni& ini, const char* key, bool& value) {
    if (const auto text = ini.Value(kSection, key); text && (*text == "0" || *text == "1"))
        value = *text == "1";
}

} // namespace

bool IsSkinName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes of a UTF-8 name above 0x7f would be negative where char is
        // signed, and a Cyrillic name would be refused as control characters.
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

PlayerSettings ReadPlayerSettings(const ConfigIni& ini) {
    PlayerSettings s;
    ReadInt(ini, "CrossFade", s.crossFadeMs, 0, kMaxCrossFadeMs);
    ReadBool(ini, "FadeAllFormats", s.fadeAllFormats);
    if (const auto device = ini.Value(kSection, "OutputDevice"))
        s.outputDevice = *device;
    ReadBool(ini, "ShowRemaining", s.showRemainingAtStart);
    if (const auto device = ini.Value(kSection, "CdDevice"))
        s.cdDevice = *device;
    ReadBool(ini, "AlwaysOnTop", s.alwaysOnTop);
    ReadBool(ini, "RememberPlaylists", s.rememberPlayLists);
    ReadInt(ini, "SnapDistance", s.snapDistance, 0, kMaxSnapDistance);
    // A refused name leaves the default skin in place.
    if (const auto skin = ini.Value("Main", "Skin"); skin && IsSkinName(*skin))
        s.skin = *skin;
    if (const auto language = ini.Value("Main", "Language");
        language && (*language == "ru" || *language == "en"))
        s.language = *language;
    return s;
}

void WritePlayerSettings(ConfigIni& ini, const PlayerSettings& s) {
    ini.SetValue(kSection, "CrossFade", std::to_string(s.crossFadeMs));
    ini.SetValue(kSection, "FadeAllFormats", s.fadeAllFormats ? "1" : "0");
    ini.SetValue(kSection, "OutputDevice", s.outputDevice);
    ini.SetValue(kSection, "ShowRemaining", s.showRemainingAtStart ? "1" : "0");
    ini.SetValue(kSection, "CdDevice", s.cdDevice);
    ini.SetValue(kSection, "AlwaysOnTop", s.alwaysOnTop ? "1" : "0");
    ini.SetValue(kSection, "RememberPlaylists", s.rememberPlayLists ? "1" : "0");
    ini.SetValue(kSection, "SnapDistance", std::to_string(s.snapDistance));
    ini.SetValue("Main", "Skin", s.skin);
    ini.SetValue("Main", "Language", s.language);
}

} // namespace quib
