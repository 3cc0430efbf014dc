#pragma once

// The window of an open PopupMenu; for platform/ui and its tests.

#include "platform/gfx/Bitmap.h"
#include "platform/ui/TextLayer.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QEventLoop;

namespace ui {

class MenuItem;
class PopupMenu;

// An open menu and the chain of submenus opened from it. While a submenu is open the window
// system hands every mouse event to it, the deepest menu; it passes each on to the menu of
// the chain under the pointer.
class MenuWidget : public QWidget {
public:
    // parent: the menu this one was opened from as a submenu, or nullptr.
    explicit MenuWidget(PopupMenu& menu, MenuWidget* parent = nullptr);
    ~MenuWidget() override;

    // Measures every entry and takes the size they need.
    void Layout();
    void Open(QPoint screenPos, QEventLoop& loop);
    int Highlighted() const { return highlighted_; }
    // The entry chosen in this menu or one of its submenus before the menus closed, or nullptr.
    MenuItem* Chosen() const { return chosen_; }
    const TextLayer& Text() const { return textLayer_; }
    // The open submenu, or nullptr.
    MenuWidget* Submenu() const { return child_.get(); }

    // How long the pointer rests on an entry before its submenu opens.
    static constexpr int kSubmenuDelayMs = 150;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int ItemAt(QPoint p) const;
    bool Selectable(int index) const;
    bool OpensSubmenu(int index) const;
    void SetHighlight(int index);
    void Step(int direction);
    void Choose(int index, bool byKeys);
    void Draw();
    MenuWidget& Root();
    // The menu of the chain (this one or one it was opened from) under a screen point.
    MenuWidget* ChainMenuAt(QPoint globalPos);
    void Hover(QPoint pos);
    void OpenSubmenu(int index, bool byKeys);
    void PlaceSubmenu(int index);
    void CloseSubmenu();
    void OpenPendingSubmenu();

    PopupMenu& menu_;
    MenuWidget* parent_;
    std::unique_ptr<MenuWidget> child_;
    // A closed submenu, kept until the next one closes or this menu goes: it may be closed
    // from inside its own event handler.
    std::unique_ptr<MenuWidget> closedChild_;
    int childEntry_ = -1;
    QTimer submenuDelay_;
    gfx::Bitmap surface_;
    TextLayer textLayer_;
    int highlighted_ = -1;
    MenuItem* chosen_ = nullptr;
    QEventLoop* loop_ = nullptr;
};

} // namespace ui
