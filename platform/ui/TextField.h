#pragma once

#include "platform/ui/CustomControl.h"

#include <string>

namespace ui {

// A one-line text the user can select and copy but not change (a file's path in an
// information window). Windowed; it takes the keyboard focus when clicked.
class TextField : public CustomControl {
public:
    explicit TextField(Control* parent);
    ~TextField() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // The selected part, as the clipboard would get it.
    std::string SelectedText() const;
    void SelectAll();

protected:
    void BoundsChanged() override;

private:
    class Edit;
    Edit* edit_; // a child of the control's widget, deleted with it
    std::string text_;
};

} // namespace ui
