/*
 * Carries two settings between ConfigChoices and a ConfigIni that the caller loads and saves.
 */
#include "app/ConfigChoices.h"

namespace quib {

namespace {

constexpr const char* kSection = "Main";

} // namespace

ConfigChoices ReadChoices(const ConfigIni& ini) {
    ConfigChoices choices;
    if (const auto folder = ini.Value(kSection, "LastFolder"))
        choices.lastFolder = *folder;
    if (const auto action = ini.Value(kSection, "SleepAction"))
        if (const auto number = ParseIniInt(*action))
            choices.sleepAction = *number;
    return choices;
}

void SetChoices(ConfigIni& ini, const ConfigChoices& choices) {
    const auto set = [&ini](const char* key, const std::string& value, bool meaningful) {
        // A default still overwrites a key the file already has; otherwise a sleepAction going
        // from 2 back to 0 would leave the old 2 to be read next time.
        if (meaningful || ini.Value(kSection, key))
            ini.SetValue(kSection, key, value);
    };
    if (choices.lastFolder.find_first_of("\r\n") == std::string::npos)
        set("LastFolder", choices.lastFolder, !choices.lastFolder.empty());
    set("SleepAction", std::to_string(choices.sleepAction), choices.sleepAction != 0);
}

} // namespace quib
