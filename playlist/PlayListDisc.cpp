// The playlist window's "Диск": the tracks of an audio CD as rows.
#include "platform/i18n/Tr.h"
#include "platform/ui/Dialogs.h"
#include "playlist/DiscRows.h"
#include "playlist/PlayListWindow.h"
#include "playlist/StationRows.h"

#include <cstdio>

namespace quib {

void TQuibPlayList::AddDisc() {
    const DiscRows disc = ReadDiscRows(cdDevice_, state_.model.NumberFormat);
    if (disc.rows.empty()) {
        const std::string text = i18n::Tr(disc.message);
        if (!disc.detail.empty())
            std::fprintf(stderr, "Quib: %s: %s\n", disc.device.c_str(), disc.detail.c_str());
        if (ShowMessage)
            ShowMessage(i18n::Tr("Диск"), text);
        else
            ui::ShowMessageBox(this, i18n::Tr("Диск"), text, ui::MessageIcon::Information);
        return;
    }
    for (const TMusicInfo& row : disc.rows)
        if (AppendRecord(state_.model, row) < 0)
            break;
    RepaintCurrentList();
}

} // namespace quib
