/*
 * Turns a key press into a player command without running it. Alt rules a key out first; letters
 * then go to one of two switches depending on Ctrl, and the remaining keys count only without Ctrl
 * and Shift. The help texts are a separate table that the switches don't read, so a changed key
 * has to be changed in both.
 */
#include "app/PlayerKeys.h"

#include "platform/i18n/Tr.h"

namespace quib {

namespace {

using i18n::TrNoop;

// The cases are capitals; a lower-case letter would match nothing.
std::optional<PlayerCommand> PlainLetter(char letter) {
    switch (letter) {
    case 'X':
        return PlayerCommand::Play;
    case 'C':
        return PlayerCommand::Pause;
    case 'V':
        return PlayerCommand::Stop;
    case 'Z':
        return PlayerCommand::Previous;
    case 'B':
        return PlayerCommand::Next;
    case 'M':
        return PlayerCommand::Mute;
    default:
        return std::nullopt;
    }
}

std::optional<PlayerCommand> ControlLetter(char letter, bool shift) {
    switch (letter) {
    case 'O':
        return shift ? PlayerCommand::OpenFolder : PlayerCommand::OpenFiles;
    case 'I':
        // The explicit std::optional gives both arms a common type, which std::nullopt and a bare
        // PlayerCommand don't have.
        return shift ? std::nullopt : std::optional(PlayerCommand::FileInfo);
    case 'Q':
        return shift ? std::nullopt : std::optional(PlayerCommand::Quit);
    default:
        return std::nullopt;
    }
}

// The texts are stored untranslated. Their "5" repeats kSeekStepSeconds and kVolumeStepPercent by
// hand and must follow them.
constexpr KeyHelpRow kKeyTable[] = {
    {TrNoop("Пробел"), TrNoop("воспроизведение / пауза")},
    {"X", TrNoop("воспроизведение")},
    {"C", TrNoop("пауза")},
    {"V", TrNoop("стоп")},
    {"Z", TrNoop("предыдущая композиция")},
    {"B", TrNoop("следующая композиция")},
    {TrNoop("Влево / Вправо"), TrNoop("перемотка на 5 секунд назад / вперёд")},
    {TrNoop("Вверх / Вниз"), TrNoop("громкость +5 % / −5 %")},
    {"M", TrNoop("выключить / включить звук")},
    {"Ctrl+O", TrNoop("открыть файлы")},
    {"Ctrl+Shift+O", TrNoop("открыть папку")},
    {"Ctrl+I", TrNoop("информация о файле")},
    {"F1", TrNoop("справка")},
    {"Ctrl+Q", TrNoop("выход")},
};

} // namespace

std::optional<PlayerCommand> PlayerCommandFor(const ui::KeyEvent& key) {
    const ui::ShiftState& s = key.shift;
    if (s.alt)
        return std::nullopt;
    // Shift matters differently on each side: Shift+X gives nothing, while Ctrl+Shift+O opens a
    // folder instead of files.
    if (key.key == ui::Key::Letter)
        return s.control ? ControlLetter(key.letter, s.shift)
                         : (s.shift ? std::nullopt : PlainLetter(key.letter));
    if (s.control || s.shift)
        return std::nullopt;
    switch (key.key) {
    case ui::Key::Space:
        return PlayerCommand::PlayPause;
    case ui::Key::Left:
        return PlayerCommand::SeekBack;
    case ui::Key::Right:
        return PlayerCommand::SeekForward;
    case ui::Key::Up:
        return PlayerCommand::VolumeUp;
    case ui::Key::Down:
        return PlayerCommand::VolumeDown;
    case ui::Key::F1:
        return PlayerCommand::Help;
    default:
        return std::nullopt;
    }
}

// The span views a static array, so it stays valid for the whole run.
std::span<const KeyHelpRow> PlayerKeyTable() {
    return kKeyTable;
}

} // namespace quib
