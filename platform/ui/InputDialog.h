#pragma once

#include <string>
#include <vector>

namespace ui {

class Window;

// One line of text a dialog asks for: its label and, in and out, its text.
struct InputField {
    std::string label;
    std::string text;
};

struct InputDialogOptions {
    std::string title;
    std::string okText;
    std::string cancelText;
    Window* owner = nullptr;
};

// A modal dialog with one edit line per field; true when the user confirmed, the fields then
// holding what was typed. EndModalLoops cancels it like the other dialogs.
bool ShowInputDialog(const InputDialogOptions& options, std::vector<InputField>& fields);

} // namespace ui
