#pragma once

#include "app/PlayerSettings.h"
#include "platform/i18n/Tr.h"
#include "skin/files/SkinPalette.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;

namespace quib {

class ShellOptions;

// "Настройки": language, cross-fade length and whether WMA/AAC/MP4 fade too, output device,
// visualisation plug-in, remaining time at start, always on top, snapping distance and
// ReplayGain and the sleep timer's action. Each change goes to the options at once. Widgets
// carry object names ("Language", "CrossFade", "FadeAllFormats", "OutputDevice",
// "Visualisation", "ShowRemaining", "AlwaysOnTop", "SnapDistance", "ReplayGainMode",
// "SleepAction", "RememberPlaylists"). UI thread only.
class SettingsWindow : public QWidget {
public:
    explicit SettingsWindow(ShellOptions& options);

    // Shows the settings as they are now, the device and plug-in lists read afresh.
    void Refresh();
    void SetSkinPalette(const SkinPalette& palette);

private:
    void Build();
    void Retranslate();
    // Runs change on the player settings and applies them, unless the window is only being
    // filled in. Each control writes its own value alone: a value chosen elsewhere since the
    // window was filled in (the visualisation menu, the sleep menu) is not written back.
    void ChangePlayer(const std::function<void(PlayerSettings&)>& change);
    void ChooseReplayGain(int index);
    void ChooseLanguage(int index);

    ShellOptions& options_;
    bool showing_ = false;
    QFormLayout* form_ = nullptr;
    QComboBox* language_ = nullptr;
    QDoubleSpinBox* crossFade_ = nullptr;
    QCheckBox* fadeAll_ = nullptr;
    QComboBox* device_ = nullptr;
    QComboBox* vis_ = nullptr;
    QCheckBox* remaining_ = nullptr;
    QCheckBox* onTop_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QSpinBox* snap_ = nullptr;
    QComboBox* replayGain_ = nullptr;
    QComboBox* sleepAction_ = nullptr;
    QComboBox* cdDrive_ = nullptr;
    i18n::LanguageSubscription subscription_;
};

} // namespace quib
