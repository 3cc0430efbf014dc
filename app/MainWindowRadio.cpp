// The main window's radio: the radio button's menu, playing a station, and the station's
// status in the info bar.
#include "app/MainWindow.h"
#include "app/RadioMenu.h"
#include "app/StationStatus.h"
#include "platform/bytes/Utf8.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/InputDialog.h"
#include "platform/ui/Screen.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "playlist/StationRows.h"

namespace quib {

using i18n::Tr;

namespace {

// The title arrives marked with TrNoop and still in Russian. It is translated here, when the
// dialog is about to open, so callers must not pass it through Tr first.
ui::InputDialogOptions DialogOptions(ui::Window* owner, const char* title) {
    ui::InputDialogOptions options;
    options.title = Tr(title);
    options.okText = Tr("ОК");
    options.cancelText = Tr("Отмена");
    options.owner = owner;
    return options;
}

} // namespace

void MainWindow::BuildRadio() {
    radioStations_ = std::make_unique<RadioStations>(shared_.configFolder);
    stationStatus_ = std::make_unique<StationStatus>();
    // A cancelled dialog gives nullopt. The address comes back just as typed; the menu actions
    // below deal with a bad one.
    AskStation = [this]() -> std::optional<RadioStation> {
        std::vector<ui::InputField> fields = {{Tr("Название:"), ""}, {Tr("Адрес:"), "http://"}};
        if (!ui::ShowInputDialog(DialogOptions(this, i18n::TrNoop("Добавить станцию")), fields))
            return std::nullopt;
        return RadioStation{fields[0].text, fields[1].text};
    };
    AskAddress = [this]() -> std::optional<std::string> {
        std::vector<ui::InputField> fields = {{Tr("Адрес:"), "http://"}};
        if (!ui::ShowInputDialog(DialogOptions(this, i18n::TrNoop("Открыть адрес")), fields))
            return std::nullopt;
        return fields[0].text;
    };
    RadioMenu::Actions actions;
    actions.play = [this](const RadioStation& station) { PlayStation(station); };
    actions.addStation = [this] {
        // An empty AskStation counts as a cancelled dialog: nothing is added and nothing plays.
        const std::optional<RadioStation> station = AskStation ? AskStation() : std::nullopt;
        if (!station)
            return;
        if (!radioStations_->Add(*station)) {
            ShowError(this, Tr("Радио"),
                      Tr("Это не адрес станции (http://, https:// или icy://)."));
            return;
        }
        PlayStation(*station);
    };
    actions.openAddress = [this] {
        const std::optional<std::string> url = AskAddress ? AskAddress() : std::nullopt;
        if (!url)
            return;
        if (!IsStationAddress(*url)) {
            ShowError(this, Tr("Радио"),
                      Tr("Это не адрес станции (http://, https:// или icy://)."));
            return;
        }
        // The address doubles as the name. Unlike addStation, this action plays without calling
        // Add on radioStations_.
        PlayStation({*url, *url});
    };
    radio_ = std::make_unique<RadioMenu>(*radioStations_, shared_.menuPainter, std::move(actions));
}

void MainWindow::ShowRadioMenu() {
    radio_->Popup(ui::CursorPos());
}

void MainWindow::PlayStation(const RadioStation& station) {
    const int row =
        AppendStationRow(model_, station.url, station.name.empty() ? station.url : station.name);
    // Without a row there is nothing to select, and the station is not noted as played either.
    if (row < 0)
        return;
    radioStations_->NotePlayed(station.url);
    // PlayCurrentItem takes no row, so the new one has to be selected in the model before it.
    SelectTrack(model_, row);
    PlayCurrentItem();
    RepaintCurrentList();
    if (playList_)
        playList_->SelectRow(row);
}

const std::string& MainWindow::StationTitle() const {
    // The result is a reference, so the empty title needs an object that outlives the call.
    static const std::string none;
    return PlayingLive() ? stationStatus_->Title() : none;
}

bool MainWindow::PlayingLive() const {
    QuibChannelInfo info{};
    // The order matters: info.flags is worth reading only after a successful query, and that needs
    // a channel.
    return player_.Channel != 0 && BASS_ChannelGetInfo(player_.Channel, &info) &&
           (info.flags & QUIB_INFO_LIVE) != 0;
}

void MainWindow::ShowStationStatus() {
    // Counted in code points because a Cyrillic letter takes two bytes in UTF-8: "Радио" has 5,
    // giving -(7 * 5 + 40) = -75, where its 10 bytes would give -110. Without a line from Poll the
    // info bar stays as it is.
    if (const std::optional<std::string> line =
            stationStatus_->Poll(player_.Channel, model_.PlayingItem().Title))
        SetInfoBar(0, *line, -(7 * bytes::CountCodePoints(*line) + 40));
}

} // namespace quib
