/*
 * Lets the user edit the equaliser, its presets and ReplayGain, writing each accepted edit into
 * settings_ and then calling changed_. Build creates the widgets, Retranslate gives them their
 * texts, and ShowSettings fills them from settings_. Filling a widget emits the same Qt signals as
 * a user's edit, so showing_ is set meanwhile and the handlers return early. The preset operations
 * themselves are done by the EffectsSettings functions; the window refreshes its controls
 * afterwards.
 */
#include "app/EffectsWindow.h"

#include "app/SkinStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quib {

namespace {

// Sliders move in tenths of a decibel.
constexpr int kSteps = 10;
// In band order, like the slider array; shown as they are, without translation.
constexpr std::array<const char*, kEqBands> kBandCaptions = {"31", "62", "125", "250", "500",
                                                             "1K", "2K", "4K",  "8K",  "16K"};

// The sign is printed for positive values too: 3 gives "+3.0" and -4.5 gives "-4.5".
QString Decibels(float db) {
    return QString::asprintf("%+.1f", static_cast<double>(db));
}

QSlider* GainSlider(QWidget* parent, Qt::Orientation orientation, const char* name) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    // From -120 to 120 for ±12 dB, the same limits that reading the configuration enforces; a page
    // step moves by 1 dB.
    slider->setRange(static_cast<int>(-kEqMaxDb) * kSteps, static_cast<int>(kEqMaxDb) * kSteps);
    slider->setPageStep(kSteps);
    if (orientation == Qt::Vertical)
        slider->setMinimumHeight(140);
    return slider;
}

float SliderDb(const QSlider* slider) {
    // kSteps is converted to float here, so the tenths survive: -35 gives -3.5.
    return static_cast<float>(slider->value()) / kSteps;
}

int SliderValue(float db) {
    // Rounds to the nearest tenth: 5.26 dB becomes 53, where a plain cast would give 52.
    return static_cast<int>(std::lround(db * kSteps));
}

} // namespace

EffectsWindow::EffectsWindow(EffectsSettings& settings, std::function<void()> changed)
    : QWidget(nullptr, Qt::Window)
    , settings_(settings)
    , changed_(std::move(changed))
    , language_([this] { Retranslate(); }) {
    setObjectName("EffectsWindow");
    // The order matters: Retranslate sets texts on widgets that Build creates, and ShowSettings
    // selects a ReplayGain mode by index, which needs the items Retranslate adds.
    Build();
    Retranslate();
    ShowSettings();
}

// Sets no translated text, so that a change of language needs Retranslate alone. Object names are
// fixed and independent of the language.
void EffectsWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    enabled_ = new QCheckBox(this);
    enabled_->setObjectName("EqEnabled");
    layout->addWidget(enabled_);

    // Row 0 holds the sliders, row 1 the band values and row 2 the captions. The preamp takes
    // column 0, so band b sits in column b + 1. The preamp has no value label; its gain is the
    // tooltip of its caption.
    auto* sliders = new QGridLayout();
    preamp_ = GainSlider(this, Qt::Vertical, "Preamp");
    preampLabel_ = new QLabel(this);
    sliders->addWidget(preamp_, 0, 0, Qt::AlignHCenter);
    sliders->addWidget(preampLabel_, 2, 0, Qt::AlignHCenter);
    for (int b = 0; b < kEqBands; ++b) {
        const std::string name = "Band" + std::to_string(b);
        bands_[size_t(b)] = GainSlider(this, Qt::Vertical, name.c_str());
        bandValues_[size_t(b)] = new QLabel(this);
        sliders->addWidget(bands_[size_t(b)], 0, b + 1, Qt::AlignHCenter);
        sliders->addWidget(bandValues_[size_t(b)], 1, b + 1, Qt::AlignHCenter);
        sliders->addWidget(new QLabel(kBandCaptions[size_t(b)], this), 2, b + 1, Qt::AlignHCenter);
    }
    layout->addLayout(sliders);

    auto* presetRow = new QHBoxLayout();
    presetLabel_ = new QLabel(this);
    presets_ = new QComboBox(this);
    presets_->setObjectName("Presets");
    presets_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    presetName_ = new QLineEdit(this);
    presetName_->setObjectName("PresetName");
    presetName_->setMaxLength(60);
    savePreset_ = new QPushButton(this);
    savePreset_->setObjectName("SavePreset");
    deletePreset_ = new QPushButton(this);
    deletePreset_->setObjectName("DeletePreset");
    for (QWidget* w : std::initializer_list<QWidget*>{presetLabel_, presets_, presetName_,
                                                      savePreset_, deletePreset_})
        presetRow->addWidget(w);
    layout->addLayout(presetRow);

    auto* rgRow = new QHBoxLayout();
    replayGainLabel_ = new QLabel(this);
    replayGainMode_ = new QComboBox(this);
    replayGainMode_->setObjectName("ReplayGainMode");
    rgPreampLabel_ = new QLabel(this);
    rgPreamp_ = new QDoubleSpinBox(this);
    rgPreamp_->setObjectName("ReplayGainPreamp");
    rgDefaultLabel_ = new QLabel(this);
    rgDefault_ = new QDoubleSpinBox(this);
    rgDefault_->setObjectName("ReplayGainDefault");
    for (QDoubleSpinBox* box : {rgPreamp_, rgDefault_}) {
        box->setRange(-kEqMaxDb, kEqMaxDb);
        box->setSingleStep(0.5);
        box->setDecimals(1);
    }
    rgClip_ = new QCheckBox(this);
    rgClip_->setObjectName("ReplayGainClip");
    for (QWidget* w :
         std::initializer_list<QWidget*>{replayGainLabel_, replayGainMode_, rgPreampLabel_,
                                         rgPreamp_, rgDefaultLabel_, rgDefault_, rgClip_})
        rgRow->addWidget(w);
    layout->addLayout(rgRow);

    // Signals are connected last, so setting the ranges above reaches no handler.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_)
            return;
        settings_.eqEnabled = on;
        changed_();
    });
    for (QSlider* slider : bands_)
        connect(slider, &QSlider::valueChanged, this, [this] { GainsChanged(); });
    connect(preamp_, &QSlider::valueChanged, this, [this] { GainsChanged(); });
    // QComboBox emits activated for a user's choice, not for changes made by code, and also when
    // the current item is picked again. Picking the same preset once more therefore brings its
    // gains back after the sliders were moved.
    connect(presets_, &QComboBox::activated, this, [this](int index) { PresetChosen(index); });
    connect(savePreset_, &QPushButton::clicked, this, [this] { SavePreset(); });
    connect(deletePreset_, &QPushButton::clicked, this, [this] { DeletePreset(); });
    connect(replayGainMode_, &QComboBox::activated, this, [this] { ReplayGainChanged(); });
    // Unlike activated, valueChanged and toggled also fire when code changes the value, so these
    // handlers rely on showing_.
    connect(rgPreamp_, &QDoubleSpinBox::valueChanged, this, [this] { ReplayGainChanged(); });
    connect(rgDefault_, &QDoubleSpinBox::valueChanged, this, [this] { ReplayGainChanged(); });
    connect(rgClip_, &QCheckBox::toggled, this, [this] { ReplayGainChanged(); });
}

void EffectsWindow::Retranslate() {
    setWindowTitle(i18n::Tr("Менеджер эффектов"));
    enabled_->setText(i18n::Tr("Эквалайзер включён"));
    preampLabel_->setText(i18n::Tr("Предусиление"));
    presetLabel_->setText(i18n::Tr("Предустановка:"));
    presetName_->setPlaceholderText(i18n::Tr("Имя своей предустановки"));
    savePreset_->setText(i18n::Tr("Сохранить"));
    deletePreset_->setText(i18n::Tr("Удалить"));
    replayGainLabel_->setText(i18n::Tr("ReplayGain:"));
    rgPreampLabel_->setText(i18n::Tr("Предусиление, дБ"));
    rgDefaultLabel_->setText(i18n::Tr("Без тегов, дБ"));
    rgClip_->setText(i18n::Tr("Не допускать перегрузки"));
    // The earlier value is put back at the end, so a caller that had already set the flag keeps
    // its protection.
    const bool wasShowing = showing_;
    showing_ = true;
    // Clearing the combo box loses its selection, so the index is saved first. On the first call
    // the box is empty and the index is -1, which becomes 0 below.
    const int mode = replayGainMode_->currentIndex();
    replayGainMode_->clear();
    // The order must match ReplayGainMode, because the index is cast to the enumeration and back.
    for (const char* caption :
         {i18n::TrNoop("Выключен"), i18n::TrNoop("По трекам"), i18n::TrNoop("По альбомам")})
        replayGainMode_->addItem(i18n::Tr(caption));
    replayGainMode_->setCurrentIndex(std::max(mode, 0));
    FillPresets();
    showing_ = wasShowing;
}

// Each item carries the preset's key as data, so selection and lookup do not depend on the
// translated caption. When settings_.preset matches no item, findData gives -1 and nothing is
// selected.
void EffectsWindow::FillPresets() {
    presets_->clear();
    for (const EqPreset& p : BuiltInEqPresets())
        presets_->addItem(i18n::Tr(p.caption.c_str()), QString::fromStdString(p.key));
    for (const EqPreset& p : settings_.userPresets)
        presets_->addItem(QString::fromStdString(p.caption), QString::fromStdString(p.key));
    presets_->setCurrentIndex(presets_->findData(QString::fromStdString(settings_.preset)));
}

void EffectsWindow::ShowSettings() {
    // Without the flag, the first setValue would run GainsChanged, which would copy the sliders
    // not yet filled over the stored gains.
    showing_ = true;
    enabled_->setChecked(settings_.eqEnabled);
    ShowGains();
    FillPresets();
    replayGainMode_->setCurrentIndex(static_cast<int>(settings_.replayGain.mode));
    rgPreamp_->setValue(settings_.replayGain.preampDb);
    rgDefault_->setValue(settings_.replayGain.defaultGainDb);
    rgClip_->setChecked(settings_.replayGain.preventClipping);
    showing_ = false;
}

void EffectsWindow::ShowGains() {
    const bool wasShowing = showing_;
    showing_ = true;
    preamp_->setValue(SliderValue(settings_.preampDb));
    preampLabel_->setToolTip(Decibels(settings_.preampDb));
    for (int b = 0; b < kEqBands; ++b) {
        bands_[size_t(b)]->setValue(SliderValue(settings_.bandsDb[size_t(b)]));
        bandValues_[size_t(b)]->setText(Decibels(settings_.bandsDb[size_t(b)]));
    }
    // ShowSettings calls this halfway through its own filling; clearing the flag here instead of
    // restoring it would let the ReplayGain widgets write back too early.
    showing_ = wasShowing;
}

// Rereads all the sliders, whichever one moved. A gain loaded as 5.26 stays exact until then and
// becomes 5.3 with the first move of any slider. The preset key is not changed, so the box goes on
// showing the preset last chosen.
void EffectsWindow::GainsChanged() {
    if (showing_)
        return;
    settings_.preampDb = SliderDb(preamp_);
    for (int b = 0; b < kEqBands; ++b) {
        settings_.bandsDb[size_t(b)] = SliderDb(bands_[size_t(b)]);
        bandValues_[size_t(b)]->setText(Decibels(settings_.bandsDb[size_t(b)]));
    }
    preampLabel_->setToolTip(Decibels(settings_.preampDb));
    changed_();
}

void EffectsWindow::PresetChosen(int index) {
    if (showing_ || index < 0)
        return;
    if (!ApplyEqPreset(settings_, presets_->itemData(index).toString().toStdString()))
        return;
    // The sliders are moved under showing_, so the preset's gains are not read back from them and
    // changed_ runs once for the whole preset.
    ShowGains();
    changed_();
}

void EffectsWindow::SavePreset() {
    const std::string name = presetName_->text().trimmed().toStdString();
    // A refused name stays in the field, selected and focused, ready to be typed over; the
    // settings are unchanged and changed_ is not called.
    if (!SaveUserPreset(settings_, name)) {
        presetName_->selectAll();
        presetName_->setFocus();
        return;
    }
    presetName_->clear();
    showing_ = true;
    // SaveUserPreset has made the new name the chosen preset, so refilling the list also selects
    // it.
    FillPresets();
    showing_ = false;
    changed_();
}

void EffectsWindow::DeletePreset() {
    const std::string key = presets_->currentData().toString().toStdString();
    // False for a built-in preset, whose key is never among the user's. With nothing selected the
    // key is empty, and no user preset has an empty name.
    if (!DeleteUserPreset(settings_, key))
        return;
    // The deleted key can no longer be found, so the choice falls back to a built-in key, which
    // must be set before FillPresets selects by it.
    settings_.preset = "Flat";
    showing_ = true;
    FillPresets();
    showing_ = false;
    changed_();
}

void EffectsWindow::ReplayGainChanged() {
    if (showing_)
        return;
    // All four values are read together, so one handler serves every ReplayGain control.
    settings_.replayGain.mode = static_cast<ReplayGainMode>(replayGainMode_->currentIndex());
    settings_.replayGain.preampDb = static_cast<float>(rgPreamp_->value());
    settings_.replayGain.defaultGainDb = static_cast<float>(rgDefault_->value());
    settings_.replayGain.preventClipping = rgClip_->isChecked();
    changed_();
}

void EffectsWindow::SetSkinPalette(const SkinPalette& palette) {
    ApplySkinStyle(*this, palette);
}

} // namespace quib
