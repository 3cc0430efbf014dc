/*
 * Reads and writes the player's modes in the settings, with a default-constructed KeptModes as the
 * one source of defaults.
 */
#include "app/KeptModes.h"

#include <algorithm>
#include <string>

namespace quib {

namespace {

constexpr const char* kSection = "Main";

int Number(const ConfigIni& ini, const char* key, int fallback) {
    if (const auto value = ini.Value(kSection, key))
        if (const auto number = ParseIniInt(*value))
            return *number;
    return fallback;
}

} // namespace

KeptModes ReadKeptModes(const ConfigIni& ini) {
    const KeptModes defaults;
    KeptModes modes;
    modes.repeat = Number(ini, "Repeat", defaults.repeat) != 0;
    modes.shuffle = Number(ini, "Shuffle", defaults.shuffle) != 0;
    // A number outside the range is moved to the nearer end, so 150 becomes 100, while a missing
    // or unreadable one gives the default.
    modes.volume = std::clamp(Number(ini, "Volume", defaults.volume), 0, 100);
    modes.muted = Number(ini, "Mute", defaults.muted) != 0;
    return modes;
}

void SetKeptModes(ConfigIni& ini, const KeptModes& modes) {
    const KeptModes defaults;
    const auto set = [&ini](const char* key, int value, bool changed) {
        // A key already present is rewritten even with the default value; otherwise volume 40
        // would survive a return to 100.
        if (changed || ini.Value(kSection, key))
            ini.SetValue(kSection, key, std::to_string(value));
    };
    set("Repeat", modes.repeat, modes.repeat != defaults.repeat);
    set("Shuffle", modes.shuffle, modes.shuffle != defaults.shuffle);
    set("Volume", std::clamp(modes.volume, 0, 100), modes.volume != defaults.volume);
    set("Mute", modes.muted, modes.muted != defaults.muted);
}

} // namespace quib
