/*
 * Runs a popup menu as a blocking call: Popup keeps the window on its own stack and spins a nested
 * event loop until the menu closes. Meanwhile widget_ points at that window, and the state queries
 * and CloseMenu go through it.
 */
#include "platform/ui/PopupMenu.h"

#include "platform/ui/Application.h"
#include "platform/ui/MenuWidget.h"
#include "platform/ui/QtConvert.h"

#include <QEventLoop>

namespace ui {

PopupMenu::PopupMenu() = default;
PopupMenu::~PopupMenu() = default;

MenuItem& PopupMenu::Add(std::unique_ptr<MenuItem> item) {
    item->menu_ = this;
    items_.push_back(std::move(item));
    return *items_.back();
}

MenuItem& PopupMenu::Add(std::string caption) {
    return Add(std::make_unique<MenuItem>(std::move(caption)));
}

void PopupMenu::Popup(gfx::Point p) {
    if (widget_)
        return;
    if (OnOpening)
        OnOpening(*this);
    MenuWidget widget(*this);
    QEventLoop loop;
    widget_ = &widget;
    widget.Layout();
    widget.Open(ToQPoint(p), loop);
    // With no menu showing, nothing would be left to close and so end the loop.
    if (widget.isVisible())
        loop.exec();
    // Cleared before the chosen entry's Click, so that its handler may open this same menu again.
    widget_ = nullptr;
    widget.hide();
    if (Application* app = Application::Current())
        app->HoverFromPointer();
    if (MenuItem* chosen = widget.Chosen())
        chosen->Click();
}

int PopupMenu::Highlighted() const {
    return widget_ ? widget_->Highlighted() : -1;
}
bool PopupMenu::IsOpen() const {
    return widget_ != nullptr;
}

void PopupMenu::CloseMenu() {
    if (widget_)
        widget_->close();
}

gfx::Rect PopupMenu::ItemRect(int index) const {
    return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[index] : gfx::Rect{};
}

} // namespace ui
