#pragma once

#include "platform/ui/Dialogs.h"
#include "playlist/PlayListWriter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quib {

class PlayListWindow;

// The playlist window's commands behind its buttons, menus and keys, by the component name
// of the menu entry or key that asks for them ("DelSelected", "SortTitle", "SaveXspf"...).
// Every command acts on the current playlist and its selection as the window shows them.
// UI thread only.
class PlayListCommands {
public:
    explicit PlayListCommands(PlayListWindow& window);

    // Runs the command of that name; false for a name that is none.
    bool Run(const std::string& name);

    void RemoveSelected();
    void KeepSelected();
    void RemoveMissing();
    void RemoveRepeats();
    void Clear();
    void Sort(const std::string& name);
    void NewPlayList();
    void ClosePlayList();
    void SaveAs(PlayListFormat format);
    // Appends the entries of a chosen playlist file to the current list.
    void AppendPlayListFile();
    // Loads a chosen playlist file into a new tab named after it.
    void LoadPlayListFile();
    // Appends one playlist file's entries to the current list: existing files are measured,
    // the others listed greyed. False when the file cannot be read.
    bool AppendEntriesOf(const std::string& path);
    void StepPlayList(int step);
    void OpenFolderOfSelected();
    void CopySelectedPaths();

    // The dialogs, replaceable so that a test can answer them.
    std::function<std::optional<std::string>(const ui::OpenFileOptions&)> ChooseFileToOpen =
        ui::ShowOpenFileDialog;
    std::function<std::optional<std::string>(const ui::OpenFileOptions&)> ChooseFileToSave;
    std::function<bool(const std::string& caption, const std::string& text)> Ask;
    std::function<void(const std::string& caption, const std::string& text)> Tell;
    std::function<bool(const std::string& folder)> OpenInFileManager;

private:
    std::vector<std::string> SelectedFiles();
    void RemoveRows(const std::vector<int>& rows);

    PlayListWindow& window_;
};

} // namespace quib
