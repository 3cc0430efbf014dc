#pragma once

#include "app/ConfigIni.h"

#include <string>

namespace quib {

// The main window's choices the configuration keeps beside the windows' places, in section
// Main (the language is kept with the player's settings).
// Each key is written once it differs from its default, or when the file has it already, so
// that a file without them stays as it was.
struct ConfigChoices {
    std::string lastFolder; // LastFolder: where the open dialogs start
    int sleepAction = 0;    // SleepAction: the sleep timer's action, by number
    friend bool operator==(const ConfigChoices&, const ConfigChoices&) = default;
};

// Missing keys, and a SleepAction that is no integer, give the defaults.
ConfigChoices ReadChoices(const ConfigIni& ini);
// A folder whose name holds a line break cannot stand on one line: it is not written.
void SetChoices(ConfigIni& ini, const ConfigChoices& choices);

} // namespace quib
