// The floor of what Qt Widgets costs for the player's 20 ms tick: a bare window of the main
// window's size whose visualisation-box and now-playing-line areas are painted and put on
// screen every 20 ms, with nothing else to do (no sound, no skin, no text).
// bench/program/run.sh measures it beside the player and the peer.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Area final : public QWidget {
public:
    using QWidget::QWidget;
    void Step() {
        ++frame_;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), (frame_ & 1) ? Qt::black : Qt::darkGreen);
    }

private:
    int frame_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    // The player sends its pixels over the X socket too (no shared memory).
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Quib tick floor");
    window.resize(275, 116);
    Area box(&window);
    box.setGeometry(24, 43, 76, 16);
    Area line(&window);
    line.setGeometry(111, 27, 154, 16);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        line.Step();
        box.Step();
    });
    timer.start(20);
    window.show();
    return app.exec();
}
