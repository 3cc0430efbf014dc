#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/Font.h"
#include "platform/ui/MenuItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class MenuWidget;

// A popup menu of owned entries. Popup shows it at a screen point and returns when it has
// closed: by a click on an entry, Enter on the highlighted one, Escape, or a click outside.
// The chosen entry's Click runs after the menu has closed, just before Popup returns.
// The highlight follows the mouse and the Up/Down keys (separators are skipped).
// An entry with a submenu opens it beside itself when hovered, clicked, or reached with Right
// or Enter; the menu stays open with the entry marked, Left or Escape closes the submenu
// alone, and choosing an entry of a submenu or a click outside every open menu closes them all.
class PopupMenu {
public:
    PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    virtual ~PopupMenu();

    // Takes the entry and returns it.
    MenuItem& Add(std::unique_ptr<MenuItem> item);
    MenuItem& Add(std::string caption);
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem& Item(int index) const { return *items_.at(index); }
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Entries are measured and drawn by their OnMeasureItem / OnDrawItem handlers.
    void SetOwnerDraw(bool on) { ownerDraw_ = on; }
    bool OwnerDraw() const { return ownerDraw_; }
    const ui::Font& Font() const { return font_; }
    void SetFont(const ui::Font& font) { font_ = font; }

    // Opens the menu with its top-left corner at screen point p (moved to stay on screen).
    void Popup(gfx::Point p);
    // Runs as the menu is about to open, so that its entries can show the current choice.
    std::function<void(PopupMenu&)> OnOpening;
    // The open menu's highlighted entry (-1 none); whether a menu is open.
    int Highlighted() const;
    bool IsOpen() const;
    // Closes an open menu as Escape does (for a program that must close it from code).
    void CloseMenu();

    // Entry rectangles on the menu's surface, as measured for the open menu.
    gfx::Rect ItemRect(int index) const;

    // The widget of the open menu (the menu itself or opened as a submenu), or nullptr (for
    // platform/ui and its tests).
    MenuWidget* OpenWidget() const { return widget_; }

private:
    friend class MenuWidget;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::string name_;
    bool ownerDraw_ = false;
    ui::Font font_ = SystemMenuFont();
    MenuWidget* widget_ = nullptr;
    std::vector<gfx::Rect> rects_;
};

} // namespace ui
