#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/TextCanvas.h"

#include <functional>
#include <string>

namespace ui {

class PopupMenu;

// One entry of a popup menu. A caption of "-" makes a separator. May be derived from.
class MenuItem {
public:
    MenuItem() = default;
    explicit MenuItem(std::string caption)
        : caption_(std::move(caption)) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;
    virtual ~MenuItem() = default;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool IsSeparator() const { return caption_ == "-"; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    PopupMenu* Menu() const { return menu_; }

    // Runs after the menu has closed.
    std::function<void(MenuItem&)> OnClick;
    // Makes the entry open a menu beside itself instead of being chosen: asked for it each
    // time it opens (so that it may be built or marked then); nullptr opens nothing. The menu
    // returned is borrowed and must stay alive while it is open.
    std::function<PopupMenu*()> Submenu;
    bool HasSubmenu() const { return static_cast<bool>(Submenu); }
    // Owner drawing, used when the menu is owner-drawn and the handler is set. The canvas of
    // measuring starts with the menu's font; width and height come in as the default measure.
    std::function<void(MenuItem&, TextCanvas& canvas, int& width, int& height)> OnMeasureItem;
    // rect is the entry's rectangle on the menu's surface; selected marks the highlighted
    // entry (under the mouse or chosen with the keys).
    std::function<void(MenuItem&, TextCanvas& canvas, const gfx::Rect& rect, bool selected)>
        OnDrawItem;

    virtual void Click() {
        if (OnClick)
            OnClick(*this);
    }

private:
    friend class PopupMenu;
    std::string caption_;
    std::string name_;
    bool enabled_ = true;
    PopupMenu* menu_ = nullptr;
};

} // namespace ui
