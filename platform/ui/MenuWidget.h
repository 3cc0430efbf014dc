#pragma once

// The window of an open PopupMenu; for platform/ui and its tests.

#include "platform/gfx/Bitmap.h"
#include "platform/ui/TextLayer.h"

#include <QWidget>

class QEventLoop;

namespace ui {

class PopupMenu;

class MenuWidget : public QWidget {
public:
    explicit MenuWidget(PopupMenu& menu);

    // Measures every entry and takes the size they need.
    void Layout();
    void Open(QPoint screenPos, QEventLoop& loop);
    int Highlighted() const { return highlighted_; }
    // The entry chosen before the menu closed, or -1.
    int Chosen() const { return chosen_; }
    const TextLayer& Text() const { return textLayer_; }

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
    void SetHighlight(int index);
    void Step(int direction);
    void Choose(int index);
    void Draw();

    PopupMenu& menu_;
    gfx::Bitmap surface_;
    TextLayer textLayer_;
    int highlighted_ = -1;
    int chosen_ = -1;
    QEventLoop* loop_ = nullptr;
};

} // namespace ui
