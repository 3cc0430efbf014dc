#pragma once

#include "app/EffectsSettings.h"
#include "platform/i18n/Tr.h"
#include "skin/files/SkinPalette.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace quib {

// "Менеджер эффектов": the equaliser's switch, pre-amp and ten band sliders, the preset list
// with the user's own presets, and the ReplayGain mode, pre-amp, default gain and clipping
// prevention. Every change goes into the borrowed settings at once and `changed` runs; the
// owner applies and keeps them. Widgets carry object names ("Band0".."Band9", "Preamp",
// "EqEnabled", "Presets", "PresetName", "SavePreset", "DeletePreset", "ReplayGainMode",
// "ReplayGainPreamp", "ReplayGainDefault", "ReplayGainClip"). UI thread only.
class EffectsWindow : public QWidget {
public:
    EffectsWindow(EffectsSettings& settings, std::function<void()> changed);

    // Shows the settings as they are now (after they were changed elsewhere).
    void ShowSettings();
    void SetSkinPalette(const SkinPalette& palette);

private:
    void Build();
    void Retranslate();
    void FillPresets();
    void ShowGains();
    void GainsChanged();
    void PresetChosen(int index);
    void SavePreset();
    void DeletePreset();
    void ReplayGainChanged();

    EffectsSettings& settings_;
    std::function<void()> changed_;
    bool showing_ = false; // widgets being set from the settings: no change to report
    QCheckBox* enabled_ = nullptr;
    QSlider* preamp_ = nullptr;
    QLabel* preampLabel_ = nullptr;
    std::array<QSlider*, kEqBands> bands_{};
    std::array<QLabel*, kEqBands> bandValues_{};
    QComboBox* presets_ = nullptr;
    QLineEdit* presetName_ = nullptr;
    QPushButton* savePreset_ = nullptr;
    QPushButton* deletePreset_ = nullptr;
    QLabel* presetLabel_ = nullptr;
    QLabel* replayGainLabel_ = nullptr;
    QComboBox* replayGainMode_ = nullptr;
    QLabel* rgPreampLabel_ = nullptr;
    QDoubleSpinBox* rgPreamp_ = nullptr;
    QLabel* rgDefaultLabel_ = nullptr;
    QDoubleSpinBox* rgDefault_ = nullptr;
    QCheckBox* rgClip_ = nullptr;
    i18n::LanguageSubscription language_;
};

} // namespace quib
