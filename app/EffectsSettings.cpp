/*
 * Keeps the equaliser and ReplayGain settings in the "Effects" section of the configuration and
 * manages the presets. Reading starts from the defaults and replaces a value only when its text
 * parses, then limits the gains; writing puts the same keys back. User presets are stored under
 * numbered keys with a separate count. Finding, saving, deleting and applying presets work on an
 * EffectsSettings in memory, so a change reaches the configuration text only through
 * WriteEffectsSettings.
 */
#include "app/EffectsSettings.h"

#include "platform/i18n/Tr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quib {

namespace {

constexpr const char* kSection = "Effects";
// Indexed by band, lowest first, in the same order as bandsDb. These spellings are in users'
// configuration files, so a renamed key would lose the saved gain.
constexpr std::array<const char*, kEqBands> kBandKeys = {"Eq31", "Eq62", "Eq125", "Eq250", "Eq500",
                                                         "Eq1k", "Eq2k", "Eq4k",  "Eq8k",  "Eq16k"};
// Limits both the count read from the file and the number SaveUserPreset will hold.
constexpr int kMaxUserPresets = 100;

// Each row is key, caption, preamp and the ten band gains. Every preset that raises a band also
// has a preamp below zero. The keys are written to the configuration and must stay stable; the
// captions may change.
const EqPreset kBuiltIn[] = {
    {"Flat", i18n::TrNoop("Без изменений"), 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Rock", i18n::TrNoop("Рок"), -2, {5, 4, 3, 1, -1, -1, 1, 3, 4, 5}},
    {"Pop", i18n::TrNoop("Поп"), -1, {-1, 1, 3, 4, 4, 2, 0, -1, -1, -1}},
    {"Jazz", i18n::TrNoop("Джаз"), -1, {3, 2, 1, 2, -1, -1, 0, 1, 2, 3}},
    {"Classical", i18n::TrNoop("Классика"), -1, {4, 3, 2, 1, -1, -1, 0, 2, 3, 4}},
    {"Bass", i18n::TrNoop("Басы"), -4, {7, 6, 5, 3, 1, 0, 0, 0, 0, 0}},
    {"Treble", i18n::TrNoop("Высокие"), -4, {0, 0, 0, 0, 0, 1, 3, 5, 6, 7}},
    {"Vocal", i18n::TrNoop("Вокал"), -2, {-2, -3, -2, 1, 3, 4, 3, 1, 0, -1}},
    {"Loudness", i18n::TrNoop("Громкость"), -3, {6, 4, 1, 0, -2, -1, 0, 1, 4, 5}},
};

// std::clamp would let a NaN through, but ParseIniFloat never returns one.
float Gain(float db) {
    return std::clamp(db, -kEqMaxDb, kEqMaxDb);
}

// Leaves value alone when the key is missing or does not parse, so the caller's default survives.
void ReadFloat(const ConfigIni& ini, const char* key, float& value) {
    if (const auto text = ini.Value(kSection, key))
        if (const auto number = ParseIniFloat(*text))
            value = *number;
}

// Accepts exactly "0" and "1"; a word such as "true" keeps the default.
void ReadBool(const ConfigIni& ini, const char* key, bool& value) {
    if (const auto text = ini.Value(kSection, key); text && (*text == "0" || *text == "1"))
        value = *text == "1";
}

// "preamp;g0;...;g9"
std::optional<EqPreset> ParsePresetGains(std::string_view text) {
    // Needs exactly eleven numbers. A short list such as "1;2" ends with count at 2, and a list
    // with a twelfth field or a trailing ';' fills the array while whole is still false; both give
    // nothing. An empty field fails to parse and also rejects the whole preset.
    EqPreset preset;
    std::array<float, kEqBands + 1> values{};
    std::size_t count = 0;
    bool whole = false; // the last value ended the text
    while (count < values.size() && !whole) {
        const std::size_t end = text.find(';');
        const auto value = ParseIniFloat(text.substr(0, end));
        if (!value)
            return std::nullopt;
        values[count++] = Gain(*value);
        whole = end == std::string_view::npos;
        if (!whole)
            text.remove_prefix(end + 1);
    }
    if (count != values.size() || !whole)
        return std::nullopt;
    preset.preampDb = values[0];
    std::copy(values.begin() + 1, values.end(), preset.bandsDb.begin());
    return preset;
}

// The inverse of ParsePresetGains: the Rock gains give "-2;5;4;3;1;-1;-1;1;3;4;5".
std::string PresetGains(const EqPreset& preset) {
    std::string text = FormatIniFloat(preset.preampDb);
    for (float db : preset.bandsDb)
        text += ";" + FormatIniFloat(db);
    return text;
}

// Compares exact spelling. Built-in keys are barred to users because FindEqPreset looks at the
// built-in table first and would never reach a user preset of the same name.
bool IsBuiltInKey(const std::string& key) {
    return std::any_of(std::begin(kBuiltIn), std::end(kBuiltIn),
                       [&](const EqPreset& p) { return p.key == key; });
}

bool UsableName(const std::string& name) {
    if (name.empty() || IsBuiltInKey(name))
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: the bytes of a Cyrillic letter in UTF-8 would be
        // negative, hence below 0x20, and the name would be refused.
        return static_cast<unsigned char>(c) < 0x20 || c == '|' || c == 0x7f;
    });
}

} // namespace

std::optional<float> ParseIniFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // std::from_chars takes no leading plus sign and skips no spaces, so both are removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "3.5 dB" is refused, as is an empty text. The
    // std::isfinite test is needed because from_chars does read "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatIniFloat(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // with a point as the decimal mark in every locale.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

std::span<const EqPreset> BuiltInEqPresets() {
    return kBuiltIn;
}

EffectsSettings ReadEffectsSettings(const ConfigIni& ini) {
    EffectsSettings s;
    ReadBool(ini, "Enabled", s.eqEnabled);
    ReadFloat(ini, "Preamp", s.preampDb);
    s.preampDb = Gain(s.preampDb);
    for (int b = 0; b < kEqBands; ++b) {
        ReadFloat(ini, kBandKeys[size_t(b)], s.bandsDb[size_t(b)]);
        s.bandsDb[size_t(b)] = Gain(s.bandsDb[size_t(b)]);
    }
    // Taken as it stands, even if no preset has this key; lookups then simply find nothing.
    if (const auto preset = ini.Value(kSection, "Preset"))
        s.preset = *preset;
    int count = 0;
    if (const auto text = ini.Value(kSection, "UserPresets"))
        if (const auto number = ParseIniInt(*text))
            count = std::clamp(*number, 0, kMaxUserPresets);
    // Numbered from 1: "UserPreset1Name" holds the name and "UserPreset1" the gains. A bad entry
    // is skipped without stopping the loop, and of two entries with one name the first stays.
    for (int i = 1; i <= count; ++i) {
        const std::string key = "UserPreset" + std::to_string(i);
        const auto name = ini.Value(kSection, key + "Name");
        const auto gains = ini.Value(kSection, key);
        if (!name || !gains || !UsableName(*name))
            continue;
        auto preset = ParsePresetGains(*gains);
        const bool duplicate = std::any_of(s.userPresets.begin(), s.userPresets.end(),
                                           [&](const EqPreset& p) { return p.key == *name; });
        if (!preset || duplicate)
            continue;
        preset->key = preset->caption = *name;
        s.userPresets.push_back(*preset);
    }
    // Any text other than "Track" and "Album" leaves the mode at its default.
    if (const auto mode = ini.Value(kSection, "ReplayGain")) {
        if (*mode == "Track")
            s.replayGain.mode = ReplayGainMode::Track;
        else if (*mode == "Album")
            s.replayGain.mode = ReplayGainMode::Album;
    }
    ReadFloat(ini, "ReplayGainPreamp", s.replayGain.preampDb);
    ReadFloat(ini, "ReplayGainDefault", s.replayGain.defaultGainDb);
    s.replayGain.preampDb = Gain(s.replayGain.preampDb);
    s.replayGain.defaultGainDb = Gain(s.replayGain.defaultGainDb);
    ReadBool(ini, "ReplayGainClip", s.replayGain.preventClipping);
    return s;
}

void WriteEffectsSettings(ConfigIni& ini, const EffectsSettings& s) {
    ini.SetValue(kSection, "Enabled", s.eqEnabled ? "1" : "0");
    ini.SetValue(kSection, "Preamp", FormatIniFloat(s.preampDb));
    for (int b = 0; b < kEqBands; ++b)
        ini.SetValue(kSection, kBandKeys[size_t(b)], FormatIniFloat(s.bandsDb[size_t(b)]));
    ini.SetValue(kSection, "Preset", s.preset);
    // After a deletion, higher-numbered keys may remain in the file; the reader stops at this
    // count and ignores them.
    ini.SetValue(kSection, "UserPresets", std::to_string(s.userPresets.size()));
    for (std::size_t i = 0; i < s.userPresets.size(); ++i) {
        const std::string key = "UserPreset" + std::to_string(i + 1);
        ini.SetValue(kSection, key + "Name", s.userPresets[i].key);
        ini.SetValue(kSection, key, PresetGains(s.userPresets[i]));
    }
    // Indexed by the value of ReplayGainMode, so the order must match the enumeration.
    static constexpr const char* kModes[] = {"Off", "Track", "Album"};
    ini.SetValue(kSection, "ReplayGain", kModes[static_cast<int>(s.replayGain.mode)]);
    ini.SetValue(kSection, "ReplayGainPreamp", FormatIniFloat(s.replayGain.preampDb));
    ini.SetValue(kSection, "ReplayGainDefault", FormatIniFloat(s.replayGain.defaultGainDb));
    ini.SetValue(kSection, "ReplayGainClip", s.replayGain.preventClipping ? "1" : "0");
}

// Returns a copy, which stays valid when userPresets is changed afterwards.
std::optional<EqPreset> FindEqPreset(const EffectsSettings& settings, const std::string& key) {
    for (const EqPreset& p : kBuiltIn)
        if (p.key == key)
            return p;
    for (const EqPreset& p : settings.userPresets)
        if (p.key == key)
            return p;
    return std::nullopt;
}

bool SaveUserPreset(EffectsSettings& settings, const std::string& name) {
    if (!UsableName(name))
        return false;
    EqPreset preset{name, name, settings.preampDb, settings.bandsDb};
    auto same = std::find_if(settings.userPresets.begin(), settings.userPresets.end(),
                             [&](const EqPreset& p) { return p.key == name; });
    // Replacing comes before the limit check, so with 100 presets an existing one can still be
    // overwritten while a new name is refused.
    if (same != settings.userPresets.end())
        *same = preset;
    else if (settings.userPresets.size() < kMaxUserPresets)
        settings.userPresets.push_back(preset);
    else
        return false;
    settings.preset = name;
    return true;
}

// Built-in presets cannot be removed, as only userPresets is searched. settings.preset is left
// alone, so a caller that deletes the chosen preset must pick another key.
bool DeleteUserPreset(EffectsSettings& settings, const std::string& name) {
    return std::erase_if(settings.userPresets, [&](const EqPreset& p) { return p.key == name; }) >
           0;
}

// Copies the gains and remembers the key, but does not switch the equaliser on.
bool ApplyEqPreset(EffectsSettings& settings, const std::string& key) {
    const std::optional<EqPreset> preset = FindEqPreset(settings, key);
    if (!preset)
        return false;
    settings.preampDb = preset->preampDb;
    settings.bandsDb = preset->bandsDb;
    settings.preset = key;
    return true;
}

} // namespace quib
