// The playlist window's part in the player's keys and tooltips: the keys it does not use
// itself go to the main window, and its buttons say what they do in the current language.

#include "platform/i18n/Tr.h"
#include "playlist/PlayListWindow.h"

namespace quib {

namespace {

struct ButtonToolTip {
    const char* button;
    const char* text;
};

constexpr ButtonToolTip kToolTips[] = {
    {"CloseBtn", i18n::TrNoop("Скрыть плейлист")},
    {"MenuBtn", i18n::TrNoop("Меню плейлиста")},
    {"TCNBtn", i18n::TrNoop("Прокрутить вкладки вправо")},
    {"TCPBtn", i18n::TrNoop("Прокрутить вкладки влево")},
    {"AddBtn", i18n::TrNoop("Добавить")},
    {"DelBtn", i18n::TrNoop("Удалить")},
    {"MiscBtn", i18n::TrNoop("Разное")},
    {"SortBtn", i18n::TrNoop("Сортировка")},
    {"PlsManBtn", i18n::TrNoop("Менеджер плейлистов")},
    {"PlsOptBtn", i18n::TrNoop("Настройки плейлиста")},
    {"PrevPlsBtn", i18n::TrNoop("Предыдущий плейлист")},
    {"NextPlsBtn", i18n::TrNoop("Следующий плейлист")},
    {"QuickSearchBtn", i18n::TrNoop("Быстрый поиск")},
};

} // namespace

void PlayListWindow::ApplyToolTips() {
    for (const ButtonToolTip& tip : kToolTips)
        if (ui::Control* button = FindControl(tip.button))
            button->SetToolTip(i18n::Tr(tip.text));
}

int PlayListWindow::SelectedRow() {
    return FocusedModelRow();
}

bool PlayListWindow::KeyDown(const ui::KeyEvent& e) {
    if (PlayListKey(e) || ui::Window::KeyDown(e))
        return true;
    return mainWindow_.PlayerKey(e);
}

} // namespace quib
