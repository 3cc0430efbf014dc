/*
 * Builds the rows of the help and hot-key windows from constant tables of untranslated texts.
 * Translation happens while the rows are being built, so a language change shows once KeyRows or
 * HelpRows is called again. The player's keys come from PlayerKeyTable, which keeps them out of
 * the tables here.
 */
#include "app/HelpText.h"

#include "app/PlayerKeys.h"
#include "platform/i18n/Tr.h"

namespace quib {

namespace {

using i18n::Tr;
using i18n::TrNoop;

// Both members hold source texts and not translations. TrNoop marks them for translation, and
// AddMouseRows passes them through Tr.
struct MouseHelp {
    const char* action;
    const char* result;
};

constexpr MouseHelp kMainWindowMouse[] = {
    {TrNoop("Перетаскивание окна"), TrNoop("перемещает его; у краёв экрана оно прилипает")},
    {TrNoop("Правый щелчок по окну"), TrNoop("главное меню")},
    {TrNoop("Кнопка меню"), TrNoop("главное меню")},
    {TrNoop("Щелчок по времени"), TrNoop("прошедшее или оставшееся время")},
    {TrNoop("Полоса перемотки"), TrNoop("переход к месту композиции")},
    {TrNoop("Полоса громкости"), TrNoop("громкость; снимает выключение звука")},
    {TrNoop("Правый щелчок по визуализации"), TrNoop("выбор модуля визуализации")},
    {TrNoop("Файлы на окно"), TrNoop("заменяют плейлист последним и играют его")},
};

constexpr MouseHelp kPlayListMouse[] = {
    {TrNoop("Двойной щелчок по строке"), TrNoop("играет её")},
    {TrNoop("Перетаскивание строки"), TrNoop("меняет порядок")},
    {TrNoop("Файлы на список"), TrNoop("добавляются в конец")},
    {TrNoop("Правый щелчок по вкладкам"), TrNoop("новый плейлист, переименование")},
    {TrNoop("Угол окна"), TrNoop("меняет размер")},
};

// The playlist window's own keys, which it answers before the player's.
constexpr MouseHelp kPlayListKeys[] = {
    {TrNoop("Вверх / Вниз, PgUp / PgDn, Home / End"), TrNoop("выбор строки в списке")},
    {"Enter", TrNoop("играет выбранную строку")},
    {"Delete", TrNoop("удаляет выбранные строки")},
    {"Ctrl+A", TrNoop("выбирает все строки")},
    {"Ctrl+F", TrNoop("быстрый поиск (Esc закрывает)")},
    {"Ctrl+Tab / Ctrl+Shift+Tab", TrNoop("следующий / предыдущий плейлист")},
};

// Adds the heading as a row with an empty second text and the flag set to true, then the table in
// its own order. The playlist window's key table has the same two-column form and goes through
// here too.
void AddMouseRows(std::vector<TextRow>& rows, const char* heading,
                  std::span<const MouseHelp> table) {
    rows.push_back({Tr(heading), "", true});
    for (const MouseHelp& row : table)
        rows.push_back({Tr(row.action), Tr(row.result)});
}

} // namespace

std::vector<TextRow> KeyRows() {
    std::vector<TextRow> rows;
    rows.push_back({Tr("Клавиши (в обоих окнах)"), "", true});
    for (const KeyHelpRow& row : PlayerKeyTable())
        rows.push_back({Tr(row.keys), Tr(row.action)});
    return rows;
}

std::vector<TextRow> HelpRows() {
    std::vector<TextRow> rows;
    AddMouseRows(rows, TrNoop("Главное окно"), kMainWindowMouse);
    AddMouseRows(rows, TrNoop("Окно плейлиста"), kPlayListMouse);
    // KeyRows returns a temporary that lives until the loop ends, so its rows can be moved out
    // instead of copied. Its heading row comes along as the first one.
    for (TextRow& row : KeyRows())
        rows.push_back(std::move(row));
    AddMouseRows(rows, TrNoop("Клавиши окна плейлиста"), kPlayListKeys);
    return rows;
}

} // namespace quib
