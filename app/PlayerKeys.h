#pragma once

#include "platform/ui/InputEvents.h"

#include <optional>
#include <span>

namespace quib {

// What a key of the player does; both windows answer these keys.
enum class PlayerCommand {
    PlayPause,
    Play,
    Pause,
    Stop,
    Previous,
    Next,
    SeekBack,
    SeekForward,
    VolumeUp,
    VolumeDown,
    Mute,
    OpenFiles,
    OpenFolder,
    FileInfo,
    Help,
    Quit,
};

inline constexpr int kSeekStepSeconds = 5;
inline constexpr int kVolumeStepPercent = 5;

// The command of a key press, or nothing for a key the player leaves alone. Keys held with
// Alt, and letters held with Ctrl other than the listed ones, are left alone.
std::optional<PlayerCommand> PlayerCommandFor(const ui::KeyEvent& key);

// One row of the key table the help and the hot-key window show: the keys and what they
// do, both marked for translation where shown.
struct KeyHelpRow {
    const char* keys;
    const char* action;
};
std::span<const KeyHelpRow> PlayerKeyTable();

} // namespace quib
