/*
 * Draws the outline as a real window cut down to a ring. Show places and masks the widget, then
 * raises and repaints it; the same widget serves until the RubberBand goes.
 */
#include "platform/ui/RubberBand.h"

#include "platform/ui/QtConvert.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace ui {

// A frameless window above all others that shows only a 2-pixel dotted ring.
class RubberBandWidget : public QWidget {
public:
    RubberBandWidget()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void Place(const QRect& r) {
        setGeometry(r);
        // The hole is the window less the ring on each side: 100 by 60 leaves 96 by 56 open. A
        // side of 4 pixels or less leaves no hole, and the window shows whole.
        const QRect inner = QRect(QPoint(0, 0), r.size()).adjusted(kRing, kRing, -kRing, -kRing);
        setMask(QRegion(0, 0, r.width(), r.height()).subtracted(QRegion(inner)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // White between the black dots keeps the ring visible on dark and light backgrounds.
        p.fillRect(rect(), Qt::white);
        QPen pen(Qt::black, kRing, Qt::DotLine);
        p.setPen(pen);
        // The pen is centred on its path, so a path 1 pixel in keeps the 2-pixel stroke inside the
        // ring.
        p.drawRect(rect().adjusted(kRing / 2, kRing / 2, -kRing / 2, -kRing / 2));
    }

private:
    static constexpr int kRing = 2;
};

RubberBand::RubberBand()
    : widget_(std::make_unique<RubberBandWidget>()) {}
// Defined here, where RubberBandWidget is complete, as unique_ptr needs in order to delete it.
RubberBand::~RubberBand() = default;

void RubberBand::Show(const gfx::Rect& screenRect) {
    rect_ = screenRect;
    widget_->Place(ToQRect(screenRect));
    widget_->show();
    widget_->raise();
    widget_->update();
}

void RubberBand::Hide() {
    widget_->hide();
}

bool RubberBand::Visible() const {
    return widget_->isVisible();
}

} // namespace ui
