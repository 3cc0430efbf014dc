/*
 * Maps command names to actions on the playlist window and its model. Run picks the action;
 * commands that drop records compute a list of row numbers and hand it to RemoveRows, while Sort
 * computes a permutation. After the model changes, ListChanged has to follow so that the window
 * shows the new rows, and a selection is set only after that. Dialogs are reached through
 * replaceable function members, and an empty answer from a file dialog ends the command with
 * nothing changed.
 */
#include "playlist/PlayListCommands.h"

#include "platform/i18n/Tr.h"
#include "platform/ui/Desktop.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "playlist/PlayListFile.h"
#include "playlist/PlayListIntake.h"
#include "playlist/PlayListItems.h"
#include "playlist/PlayListSort.h"
#include "playlist/PlayListWindow.h"
#include "playlist/TrackText.h"

#include <filesystem>
#include <set>

namespace quib {

namespace {

const std::vector<ui::FileFilter>& PlayListFilters() {
    // Built at the first call, so the captions keep the language that was in use then.
    static const std::vector<ui::FileFilter> filters = {
        {i18n::Tr("Плейлисты"), "*.m3u;*.m3u8;*.pls;*.xspf"},
        {i18n::Tr("Все файлы"), "*"},
    };
    return filters;
}

// Reverse and shuffle are not keys of a record, so they are absent here and Sort handles them
// after this lookup gives nothing.
std::optional<SortKey> SortKeyNamed(const std::string& name) {
    static const std::pair<const char*, SortKey> kKeys[] = {
        {"SortTitle", SortKey::Title},       {"SortArtist", SortKey::Artist},
        {"SortAlbum", SortKey::Album},       {"SortFileName", SortKey::FileName},
        {"SortPath", SortKey::Path},         {"SortDuration", SortKey::Duration},
        {"SortModified", SortKey::Modified},
    };
    for (const auto& [n, key] : kKeys)
        if (name == n)
            return key;
    return std::nullopt;
}

std::vector<MusicInfo> CurrentRecords(const PlayListModel& model) {
    std::vector<MusicInfo> records;
    records.reserve(static_cast<std::size_t>(model.Count()));
    for (int i = 0; i < model.Count(); ++i)
        records.push_back(model.CurrentItem(i));
    return records;
}

} // namespace

// The Ask and Tell lambdas hold this to make the window the dialogs' owner, so the object must
// stay at its address while they can be called.
PlayListCommands::PlayListCommands(PlayListWindow& window)
    : window_(window) {
    ChooseFileToSave = [](const ui::OpenFileOptions& o) { return ui::ShowSaveFileDialog(o); };
    Ask = [this](const std::string& caption, const std::string& text) {
        return ui::AskYesNo(&window_, caption, text);
    };
    Tell = [this](const std::string& caption, const std::string& text) {
        ui::ShowMessageBox(&window_, caption, text, ui::MessageIcon::Information);
    };
    OpenInFileManager = ui::OpenFolderInFileManager;
}

// AddMenu1 asks the host for a folder to add, whereas OpenFolder shows the focused track's folder
// in the file manager. A known name gives true even when its command had nothing to do, such as
// FileInfo without a focused row.
bool PlayListCommands::Run(const std::string& name) {
    PlayListHost& host = window_.Host();
    PlayListOptions& options = window_.Options();
    using Size = PlayListOptions::FontSize;
    if (name == "AddMenu0")
        host.OpenFiles();
    else if (name == "AddMenu1")
        host.OpenFolder();
    else if (name == "AddMenu2")
        AppendPlayListFile();
    else if (name == "AddMenu3")
        window_.AddDisc();
    else if (name == "DelSelected")
        RemoveSelected();
    else if (name == "KeepSelected")
        KeepSelected();
    else if (name == "DelMissing")
        RemoveMissing();
    else if (name == "DelRepeats")
        RemoveRepeats();
    else if (name == "ClearPls")
        Clear();
    else if (name.starts_with("Sort"))
        Sort(name);
    else if (name == "NewPls")
        NewPlayList();
    else if (name == "RenamePls")
        window_.StartRename();
    else if (name == "ClosePls")
        ClosePlayList();
    else if (name == "SaveM3u8")
        SaveAs(PlayListFormat::M3u8);
    else if (name == "SavePls")
        SaveAs(PlayListFormat::Pls);
    else if (name == "SaveXspf")
        SaveAs(PlayListFormat::Xspf);
    else if (name == "LoadPls")
        LoadPlayListFile();
    else if (name == "FileInfo") {
        if (window_.FocusedModelRow() >= 0)
            host.ShowFileInfo(window_.FocusedModelRow());
    } else if (name == "OpenFolder")
        OpenFolderOfSelected();
    else if (name == "CopyPaths")
        CopySelectedPaths();
    else if (name == "QuickSearch")
        window_.OpenQuickSearch();
    else if (name == "NextPls")
        StepPlayList(1);
    else if (name == "PrevPls")
        StepPlayList(-1);
    else if (name == "FontSmall" || name == "FontNormal" || name == "FontLarge") {
        options.fontSize = name == "FontSmall"   ? Size::Small
                           : name == "FontLarge" ? Size::Large
                                                 : Size::Normal;
        window_.ApplyOptions();
    } else if (name == "SecondLine") {
        options.secondLine = !options.secondLine;
        window_.ApplyOptions();
    } else if (name == "ShowTotal") {
        options.showTotal = !options.showTotal;
        window_.ApplyOptions();
    } else {
        return false;
    }
    return true;
}

// An empty list returns early, so the window is not told of a change that did not happen.
void PlayListCommands::RemoveRows(const std::vector<int>& rows) {
    if (rows.empty())
        return;
    window_.State().model.RemoveItems(rows);
    window_.ListChanged({});
}

void PlayListCommands::RemoveSelected() {
    RemoveRows(window_.SelectedModelRows());
}

// Removes the complement of the selection. With nothing selected it does nothing, as the
// complement would then be the whole list.
void PlayListCommands::KeepSelected() {
    const std::vector<int> keep = window_.SelectedModelRows();
    if (keep.empty())
        return;
    // One pass over both sequences, which needs keep in ascending order: of 5 rows with keep {1,
    // 3}, k advances at rows 1 and 3, and rows becomes {0, 2, 4}.
    std::vector<int> rows;
    std::size_t k = 0;
    for (int i = 0; i < window_.State().model.Count(); ++i) {
        if (k < keep.size() && keep[k] == i)
            ++k;
        else
            rows.push_back(i);
    }
    RemoveRows(rows);
    window_.SelectModelRows({}, -1);
}

// Asks the disk again for each local file instead of using the record's Missing flag, so a file
// that has come back stays. URLs are kept, since the file system cannot tell whether they exist.
void PlayListCommands::RemoveMissing() {
    const PlayListModel& model = window_.State().model;
    std::vector<int> rows;
    for (int i = 0; i < model.Count(); ++i) {
        const std::string& file = model.CurrentItem(i).FileName;
        if (!IsUrl(file) && !FileExists(file))
            rows.push_back(i);
    }
    RemoveRows(rows);
}

// The first record of each FileName stays and later ones go: for a, b, a only row 2 is removed.
// Names are compared byte for byte, so two spellings of one path count as different files.
void PlayListCommands::RemoveRepeats() {
    const PlayListModel& model = window_.State().model;
    std::set<std::string> seen;
    std::vector<int> rows;
    for (int i = 0; i < model.Count(); ++i)
        if (!seen.insert(model.CurrentItem(i).FileName).second)
            rows.push_back(i);
    RemoveRows(rows);
}

void PlayListCommands::Clear() {
    std::vector<int> rows(static_cast<std::size_t>(window_.State().model.Count()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    RemoveRows(rows);
}

// Each branch yields order, where order[i] is the old row that moves to position i. It must hold
// every row exactly once, because the selection is mapped through its inverse.
void PlayListCommands::Sort(const std::string& name) {
    PlayListModel& model = window_.State().model;
    std::vector<int> order;
    if (const std::optional<SortKey> key = SortKeyNamed(name))
        order = SortedOrder(CurrentRecords(model), *key);
    else if (name == "SortReverse")
        order = ReversedOrder(model.Count());
    else if (name == "SortShuffle")
        order = ShuffledOrder(model.Count(), ClockSeed());
    else
        return;
    // The selection follows its rows.
    std::vector<int> where(order.size());
    // Inverts the permutation: order {2, 0, 1} gives where {1, 2, 0}, so the record selected at
    // old row 2 is selected at row 0 afterwards.
    for (std::size_t i = 0; i < order.size(); ++i)
        where[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // Selection and focus are read before Reorder, while their row numbers still refer to the old
    // order.
    std::vector<int> selected = window_.SelectedModelRows();
    const int focus = window_.FocusedModelRow();
    for (int& row : selected)
        row = where[static_cast<std::size_t>(row)];
    model.Reorder(order);
    window_.ListChanged({});
    window_.SelectModelRows(selected, focus >= 0 ? where[static_cast<std::size_t>(focus)] : -1);
}

void PlayListCommands::NewPlayList() {
    window_.AddPlayListTab("New Pls");
}

// The last remaining playlist cannot be closed. An empty one closes without a question, as there
// is no list to lose.
void PlayListCommands::ClosePlayList() {
    const int index = window_.CurrentPlayList();
    if (window_.State().model.PlayListCount() <= 1)
        return;
    if (window_.State().model.Count() > 0 &&
        !Ask(i18n::Tr("Закрыть плейлист"), i18n::Tr("Закрыть плейлист? Его список будет потерян.")))
        return;
    window_.RemovePlayListTab(index);
}

void PlayListCommands::SaveAs(PlayListFormat format) {
    // Indexed by the numeric value of the format, so the order here must follow that of
    // PlayListFormat.
    static const char* const kExtension[] = {"m3u8", "pls", "xspf"};
    const char* extension = kExtension[static_cast<int>(format)];
    ui::OpenFileOptions options;
    options.title = i18n::Tr("Сохранить плейлист");
    options.filters = {{std::string("*.") + extension, std::string("*.") + extension}};
    options.defaultExtension = extension;
    options.owner = &window_;
    const std::optional<std::string> path = ChooseFileToSave(options);
    if (!path)
        return;
    const PlayListModel& model = window_.State().model;
    PlayListEntries entries;
    for (int i = 0; i < model.Count(); ++i)
        entries.push_back(EntryOfRecord(model.CurrentItem(i), false));
    // WritePlayListFile answers with the text of the problem, and an empty text means the file was
    // written.
    const std::string problem = WritePlayListFile(*path, entries, format);
    if (!problem.empty())
        Tell(i18n::Tr("Плейлист не сохранён"), problem);
}

// The qualified name is needed because the member AppendPlayListFile hides the free function. The
// callback lets the window handle its messages during the work, and a negative count means the
// file could not be read.
bool PlayListCommands::AppendEntriesOf(const std::string& path) {
    const int added =
        quib::AppendPlayListFile(window_.State().model, path, [this] { window_.PumpMessages(); });
    window_.ListChanged({});
    return added >= 0;
}

void PlayListCommands::AppendPlayListFile() {
    ui::OpenFileOptions options;
    options.title = i18n::Tr("Добавить плейлист");
    options.filters = PlayListFilters();
    options.owner = &window_;
    if (const std::optional<std::string> path = ChooseFileToOpen(options))
        if (!AppendEntriesOf(*path))
            Tell(i18n::Tr("Плейлист не прочитан"), *path);
}

void PlayListCommands::LoadPlayListFile() {
    ui::OpenFileOptions options;
    options.title = i18n::Tr("Загрузить плейлист");
    options.filters = PlayListFilters();
    options.owner = &window_;
    const std::optional<std::string> path = ChooseFileToOpen(options);
    if (!path)
        return;
    // The tab takes the file name without folder and extension: /lists/Mix.m3u8 gives Mix.
    const std::string name = std::filesystem::path(*path).stem().string();
    const int tab = window_.AddPlayListTab(name.empty() ? "New Pls" : name);
    // The switch must come before the append, because AppendEntriesOf writes to whichever playlist
    // is current.
    window_.SwitchToTab(tab);
    if (!AppendEntriesOf(*path))
        Tell(i18n::Tr("Плейлист не прочитан"), *path);
}

void PlayListCommands::StepPlayList(int step) {
    const int count = window_.State().model.PlayListCount();
    // Adding count keeps the left side from going negative, as % would then give a negative index:
    // with 3 playlists, stepping back from 0 gives (0 - 1 + 3) % 3 = 2.
    window_.SwitchToTab((window_.CurrentPlayList() + step + count) % count);
}

std::vector<std::string> PlayListCommands::SelectedFiles() {
    std::vector<std::string> files;
    for (int row : window_.SelectedModelRows())
        files.push_back(window_.State().model.CurrentItem(row).FileName);
    return files;
}

// Works on the focused row alone, whatever else is selected. A URL has no folder on this system
// and is passed over.
void PlayListCommands::OpenFolderOfSelected() {
    const int row = window_.FocusedModelRow();
    if (row < 0)
        return;
    const std::string& file = window_.State().model.CurrentItem(row).FileName;
    if (file.empty() || IsUrl(file))
        return;
    OpenInFileManager(std::filesystem::path(file).parent_path().string());
}

// Joins the paths with line feeds and puts none after the last. With nothing selected the
// clipboard keeps its content.
void PlayListCommands::CopySelectedPaths() {
    std::string text;
    for (const std::string& file : SelectedFiles())
        text += (text.empty() ? "" : "\n") + file;
    if (!text.empty())
        ui::SetClipboardText(text);
}

} // namespace quib
