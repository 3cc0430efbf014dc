// The playlist window's "Диск": the tracks of an audio CD as rows.
#include "platform/i18n/Tr.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "playlist/DiscRows.h"
#include "playlist/PlayListWindow.h"
#include "playlist/StationRows.h"
#include "skin/controls/SkinMenu.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPopupMenu.h"

#include <cstdio>

namespace quib {

namespace {

// A menu of the drives at the pointer; the chosen one, or nothing when it was closed.
std::optional<std::string> ChooseDriveFromMenu(const std::vector<std::string>& drives,
                                               SkinMenu& painter) {
    // The handlers write to chosen by reference and it is returned right after Popup, so this
    // relies on Popup coming back only once the menu has closed. Each handler has its own copy of
    // the drive name.
    SkinPopupMenu menu;
    std::optional<std::string> chosen;
    for (const std::string& drive : drives) {
        auto item = std::make_unique<SkinMenuItem>(drive);
        item->SetName("CdDrive");
        item->OnClick = [&chosen, drive](ui::MenuItem&) { chosen = drive; };
        menu.Add(std::move(item));
    }
    painter.Attach(&menu, nullptr);
    menu.Popup(ui::CursorPos());
    return chosen;
}

} // namespace

// A device already set in cdDevice_ skips the search. Otherwise a single drive is taken without
// asking, several lead to a choice, and closing that choice ends the command silently.
void PlayListWindow::AddDisc() {
    std::string device = cdDevice_;
    if (device.empty()) {
        const std::vector<std::string> drives = ListCdDrives ? ListCdDrives() : CdDrives();
        if (drives.empty()) {
            TellAboutDisc(i18n::TrNoop("Привод компакт-дисков не найден."));
            return;
        }
        device = drives.front();
        if (drives.size() > 1) {
            const std::optional<std::string> chosen =
                ChooseCdDrive ? ChooseCdDrive(drives)
                              : ChooseDriveFromMenu(drives, state_.menuPainter);
            if (!chosen)
                return;
            device = *chosen;
        }
    }
    const DiscRows disc = ReadDiscRows(device, state_.model.NumberFormat);
    // No rows means the disc could not be listed: the technical detail goes to stderr and the user
    // sees the message.
    if (disc.rows.empty()) {
        if (!disc.detail.empty())
            std::fprintf(stderr, "Quib: %s: %s\n", disc.device.c_str(), disc.detail.c_str());
        TellAboutDisc(disc.message);
        return;
    }
    // A negative result means the record was not taken, so the loop stops there; rows added before
    // it stay and are shown by the repaint.
    for (const MusicInfo& row : disc.rows)
        if (AppendRecord(state_.model, row) < 0)
            break;
    RepaintCurrentList();
}

// Takes the untranslated text and translates it here, which is why AddDisc wraps its literal in
// TrNoop and not in Tr.
void PlayListWindow::TellAboutDisc(const char* message) {
    const std::string text = i18n::Tr(message);
    if (ShowMessage)
        ShowMessage(i18n::Tr("Диск"), text);
    else
        ui::ShowMessageBox(this, i18n::Tr("Диск"), text, ui::MessageIcon::Information);
}

} // namespace quib
