#pragma once

// Counts the paints that reach a control's widget, for tests that a step which changes
// nothing on screen paints nothing, and that what a step changes is painted with it.

#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"

#include <QEvent>
#include <QObject>

namespace uitest {

class PaintCount : public QObject {
public:
    explicit PaintCount(ui::Control& control) { control.Widget().installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace uitest
