#pragma once

// Counts the paints that reach a control's widget, for tests that a step which changes
// nothing on screen paints nothing, and that what a step changes is painted with it.

#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace uitest {

class PaintCount : public QObject {
public:
    explicit PaintCount(ui::Control& control) { control.Widget().installEventFilter(this); }
    int Count() const { return count_; }
    // What the paints covered, in the control's pixels.
    const QRegion& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++count_;
            painted_ += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }

private:
    int count_ = 0;
    QRegion painted_;
};

} // namespace uitest
