/*
 * Builds a form of twelve labelled controls over the live settings held by ShellOptions and keeps
 * the two in step in both directions. Build creates the controls and connects their signals;
 * Retranslate writes the texts and then calls Refresh, which copies the current settings into the
 * controls. The other way, a control's signal goes through ChangePlayer, a Choose method or a
 * direct call to ShellOptions, which applies the value. The two directions meet in showing_: it is
 * true while Refresh fills the form, and the handlers then change nothing, so filling in is not
 * taken for a choice by the user.
 */
#include "app/SettingsWindow.h"

#include "app/ShellOptions.h"
#include "app/SkinStyle.h"
#include "playlist/DiscRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace quib {

SettingsWindow::SettingsWindow(ShellOptions& options)
    : QWidget(nullptr, Qt::Window)
    , options_(options)
    , subscription_([this] { Retranslate(); }) {
    setObjectName("SettingsWindow");
    // Build has to come first, as Retranslate walks the rows of form_ and sets texts on the
    // controls. Retranslate ends in Refresh, so the window leaves the constructor already filled
    // in.
    Build();
    Retranslate();
}

void SettingsWindow::Build() {
    form_ = new QFormLayout(this);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    // Index 0 is Russian and index 1 English; Refresh and ChooseLanguage both count on this order.
    language_ = static_cast<QComboBox*>(named(new QComboBox(this), "Language"));
    // A language is named in itself, whatever the current one.
    language_->addItem(i18n::TrNoop("Русский"));
    language_->addItem("English");
    crossFade_ = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox(this), "CrossFade"));
    crossFade_->setRange(0, 10);
    crossFade_->setSingleStep(0.1);
    crossFade_->setDecimals(1);
    fadeAll_ = static_cast<QCheckBox*>(named(new QCheckBox(this), "FadeAllFormats"));
    device_ = static_cast<QComboBox*>(named(new QComboBox(this), "OutputDevice"));
    vis_ = static_cast<QComboBox*>(named(new QComboBox(this), "Visualisation"));
    remaining_ = static_cast<QCheckBox*>(named(new QCheckBox(this), "ShowRemaining"));
    onTop_ = static_cast<QCheckBox*>(named(new QCheckBox(this), "AlwaysOnTop"));
    remember_ = static_cast<QCheckBox*>(named(new QCheckBox(this), "RememberPlaylists"));
    snap_ = static_cast<QSpinBox*>(named(new QSpinBox(this), "SnapDistance"));
    snap_->setRange(0, 50);
    replayGain_ = static_cast<QComboBox*>(named(new QComboBox(this), "ReplayGainMode"));
    sleepAction_ = static_cast<QComboBox*>(named(new QComboBox(this), "SleepAction"));
    cdDrive_ = static_cast<QComboBox*>(named(new QComboBox(this), "CdDevice"));
    // The order here sets the row numbers, and Retranslate picks each label's text by row number.
    // A control added here needs its text at the same position in that array.
    for (QWidget* w : std::initializer_list<QWidget*>{language_, crossFade_, fadeAll_, device_,
                                                      vis_, remaining_, onTop_, snap_, replayGain_,
                                                      sleepAction_, remember_, cdDrive_})
        form_->addRow(new QLabel(this), w);

    for (QComboBox* box : {language_, device_, vis_, replayGain_, sleepAction_, cdDrive_})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated reports only a pick by the user, not a setCurrentIndex call. The spin boxes and
    // check boxes use valueChanged and toggled, which also fire when Refresh sets a new value, so
    // for them the showing_ check is essential.
    connect(language_, &QComboBox::activated, this, [this](int index) { ChooseLanguage(index); });
    // The box counts in seconds and the setting in milliseconds: 2.5 becomes 2500. Rounding, not
    // truncating, keeps a product that lands just below a whole number from losing a millisecond.
    connect(crossFade_, &QDoubleSpinBox::valueChanged, this, [this](double seconds) {
        ChangePlayer([=](PlayerSettings& p) {
            p.crossFadeMs = static_cast<int>(std::lround(seconds * 1000));
        });
    });
    // The member pointer tells the shared handler which bool to write. It is captured by value
    // because the connection outlives this function.
    const auto flag = [this](QCheckBox* box, bool PlayerSettings::*setting) {
        connect(box, &QCheckBox::toggled, this, [this, setting](bool on) {
            ChangePlayer([=](PlayerSettings& p) { p.*setting = on; });
        });
    };
    flag(fadeAll_, &PlayerSettings::fadeAllFormats);
    flag(remaining_, &PlayerSettings::showRemainingAtStart);
    flag(onTop_, &PlayerSettings::alwaysOnTop);
    flag(remember_, &PlayerSettings::rememberPlayLists);
    // The entry's data is kept, not its text, since the first entry's text is a translated
    // caption. Capturing the local by reference works because ChangePlayer runs the function
    // before it returns.
    connect(device_, &QComboBox::activated, this, [this] {
        const std::string device = device_->currentData().toString().toStdString();
        ChangePlayer([&](PlayerSettings& p) { p.outputDevice = device; });
    });
    connect(cdDrive_, &QComboBox::activated, this, [this] {
        const std::string drive = cdDrive_->currentData().toString().toStdString();
        ChangePlayer([&](PlayerSettings& p) { p.cdDevice = drive; });
    });
    // The active plug-in is not written to PlayerSettings here, so the argument is ignored and the
    // choice goes to ChooseVis. Going through ChangePlayer still gives it the showing_ check and
    // the PlayerChanged call.
    connect(vis_, &QComboBox::activated, this, [this] {
        ChangePlayer([this](PlayerSettings&) { options_.ChooseVis(vis_->currentData().toInt()); });
    });
    connect(snap_, &QSpinBox::valueChanged, this, [this](int pixels) {
        ChangePlayer([=](PlayerSettings& p) { p.snapDistance = pixels; });
    });
    connect(replayGain_, &QComboBox::activated, this,
            [this](int index) { ChooseReplayGain(index); });
    // The action belongs to the sleep timer, not to PlayerSettings, so this handler bypasses
    // ChangePlayer and checks showing_ itself.
    connect(sleepAction_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            options_.SetSleepAction(SleepActionOf(index));
    });
}

void SettingsWindow::Retranslate() {
    setWindowTitle(i18n::Tr("Настройки"));
    // One text for each row of the form, in the order of the addRow calls in Build; the loop below
    // indexes this array by row, so it must not be shorter than the form.
    const char* labels[] = {i18n::TrNoop("Язык"),
                            i18n::TrNoop("Плавный переход, с"),
                            i18n::TrNoop("Переход и для WMA, AAC, MP4"),
                            i18n::TrNoop("Устройство вывода"),
                            i18n::TrNoop("Визуализация"),
                            i18n::TrNoop("Оставшееся время при запуске"),
                            i18n::TrNoop("Поверх всех окон"),
                            i18n::TrNoop("Прилипание к краям, пикс."),
                            i18n::TrNoop("ReplayGain"),
                            i18n::TrNoop("Действие таймера сна"),
                            i18n::TrNoop("Запоминать плейлисты"),
                            i18n::TrNoop("Привод компакт-дисков")};
    for (int row = 0; row < form_->rowCount(); ++row)
        if (auto* label =
                qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget()))
            label->setText(i18n::Tr(labels[row]));
    fadeAll_->setText(i18n::Tr("включено"));
    remaining_->setText(i18n::Tr("включено"));
    onTop_->setText(i18n::Tr("включено"));
    remember_->setText(i18n::Tr("включено"));
    // Several combo boxes hold translated captions as well; Refresh empties and refills them,
    // which brings them into the new language.
    Refresh();
}

void SettingsWindow::Refresh() {
    // Stays set until the last line. A return added in between would leave it true, and the
    // controls would then no longer change any setting.
    showing_ = true;
    const PlayerSettings& p = options_.Player();
    language_->setCurrentIndex(i18n::CurrentLanguage() == i18n::Language::English ? 1 : 0);
    // The box rounds to one decimal and clamps to 0..10, so 12000 ms would show as 10.0. The
    // stored value survives that, because showing_ blocks the write.
    crossFade_->setValue(p.crossFadeMs / 1000.0);
    fadeAll_->setChecked(p.fadeAllFormats);
    device_->clear();
    device_->addItem(i18n::Tr("по умолчанию"), QString());
    for (const std::string& name : options_.OutputDevices())
        device_->addItem(QString::fromStdString(name), QString::fromStdString(name));
    // The search goes by the stored name in the data; -1 means that no entry carries it.
    const int device = device_->findData(QString::fromStdString(p.outputDevice));
    if (device < 0) {
        // A device that is not there now stays the choice; it is shown as such.
        device_->addItem(QString::fromStdString(p.outputDevice),
                         QString::fromStdString(p.outputDevice));
        device_->setCurrentIndex(device_->count() - 1);
    } else {
        device_->setCurrentIndex(device);
    }
    cdDrive_->clear();
    cdDrive_->addItem(i18n::Tr("единственный или на выбор"), QString());
    for (const std::string& drive : CdDrives())
        cdDrive_->addItem(QString::fromStdString(drive), QString::fromStdString(drive));
    const int drive = cdDrive_->findData(QString::fromStdString(p.cdDevice));
    if (drive < 0) {
        // A drive or disc image that is not listed stays the choice, shown as such.
        cdDrive_->addItem(QString::fromStdString(p.cdDevice), QString::fromStdString(p.cdDevice));
        cdDrive_->setCurrentIndex(cdDrive_->count() - 1);
    } else {
        cdDrive_->setCurrentIndex(drive);
    }
    vis_->clear();
    vis_->addItem(i18n::Tr("нет"), -1);
    // Plug-ins are numbered from 1 in list order and "none" is -1. With two plug-ins the data are
    // -1, 1 and 2, and these numbers go to ChooseVis as they are.
    int number = 0;
    for (const std::string& name : options_.VisPlugins())
        vis_->addItem(QString::fromStdString(name), ++number);
    // An active number that is not in the list gives -1 from findData, which max turns into index
    // 0, the "none" entry.
    vis_->setCurrentIndex(std::max(0, vis_->findData(options_.ActiveVis())));
    remaining_->setChecked(p.showRemainingAtStart);
    onTop_->setChecked(p.alwaysOnTop);
    remember_->setChecked(p.rememberPlayLists);
    snap_->setValue(p.snapDistance);
    replayGain_->clear();
    for (const char* caption :
         {i18n::TrNoop("Выключен"), i18n::TrNoop("По трекам"), i18n::TrNoop("По альбомам")})
        replayGain_->addItem(i18n::Tr(caption));
    // The index is the enum's numeric value, here and in ChooseReplayGain, so the captions above
    // must follow the order of ReplayGainMode.
    replayGain_->setCurrentIndex(static_cast<int>(options_.Effects().replayGain.mode));
    sleepAction_->clear();
    for (const char* caption :
         {i18n::TrNoop("Остановить воспроизведение"), i18n::TrNoop("Закрыть плеер"),
          i18n::TrNoop("Спящий режим"), i18n::TrNoop("Выключить компьютер")})
        sleepAction_->addItem(i18n::Tr(caption));
    sleepAction_->setCurrentIndex(SleepActionNumber(options_.CurrentSleepAction()));
    showing_ = false;
}

void SettingsWindow::ChangePlayer(const std::function<void(PlayerSettings&)>& change) {
    if (showing_)
        return;
    // The change is made in the settings object itself, and only then does PlayerChanged apply it
    // and schedule the write.
    change(options_.Player());
    options_.PlayerChanged();
}

void SettingsWindow::ChooseReplayGain(int index) {
    const auto mode = static_cast<ReplayGainMode>(index);
    // Picking the mode already in force would otherwise cause a needless apply and write.
    if (showing_ || mode == options_.Effects().replayGain.mode)
        return;
    options_.Effects().replayGain.mode = mode;
    options_.EffectsChanged();
    // An open effects window shows these same settings and would go on displaying the old mode.
    options_.RefreshEffectsWindow();
}

void SettingsWindow::ChooseLanguage(int index) {
    const i18n::Language language = index == 1 ? i18n::Language::English : i18n::Language::Russian;
    if (!showing_ && language != i18n::CurrentLanguage())
        options_.SetLanguage(language);
}

void SettingsWindow::SetSkinPalette(const SkinPalette& palette) {
    ApplySkinStyle(*this, palette);
}

} // namespace quib
