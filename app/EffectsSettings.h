#pragma once

#include "app/ConfigIni.h"
#include "playback/ReplayGain.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quib {

inline constexpr int kEqBands = 10;
inline constexpr float kEqMaxDb = 12.0f;

// A set of equaliser gains in dB. The built-in presets carry a fixed key (kept in the
// configuration) and a Russian caption marked for translation; a user's preset has its
// own name as both.
struct EqPreset {
    std::string key;
    std::string caption;
    float preampDb = 0.0f;
    std::array<float, kEqBands> bandsDb{};
    friend bool operator==(const EqPreset&, const EqPreset&) = default;
};

// Flat, Rock, Pop, Jazz, Classical, Bass, Treble, Vocal, Loudness.
std::span<const EqPreset> BuiltInEqPresets();

// What the effects window sets, kept in the configuration's section Effects.
struct EffectsSettings {
    bool eqEnabled = false;
    float preampDb = 0.0f;
    std::array<float, kEqBands> bandsDb{};
    std::string preset = "Flat"; // the key of the preset last chosen
    std::vector<EqPreset> userPresets;
    ReplayGainSettings replayGain;
    friend bool operator==(const EffectsSettings&, const EffectsSettings&) = default;
};

// Missing or unreadable keys keep the defaults; gains are brought into ±12 dB; user presets
// with an empty or duplicate name, or a wrong number of gains, are left out.
EffectsSettings ReadEffectsSettings(const ConfigIni& ini);
void WriteEffectsSettings(ConfigIni& ini, const EffectsSettings& settings);

// The preset of that key among the built-in ones and then the user's, or nothing.
std::optional<EqPreset> FindEqPreset(const EffectsSettings& settings, const std::string& key);
// Adds the current gains as a user preset under `name`, replacing one of that name; false
// (nothing changes) for an empty name, one with a control character or '|', or a built-in
// preset's key.
bool SaveUserPreset(EffectsSettings& settings, const std::string& name);
// Removes the user's preset of that name; false when there is none.
bool DeleteUserPreset(EffectsSettings& settings, const std::string& name);
// Takes the preset's gains; false for an unknown key.
bool ApplyEqPreset(EffectsSettings& settings, const std::string& key);

// A decimal number such as "-3.5" that is finite, or nothing.
std::optional<float> ParseIniFloat(std::string_view text);
std::string FormatIniFloat(float value);

} // namespace quib
