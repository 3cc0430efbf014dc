/*
 * Sends hand-made Qt drag and drop events straight to the widget behind a control and checks what
 * the control's drop handler receives. sendEvent returns after the event is handled, so results
 * can be read on the next line without pumping messages.
 */
#include "UiTestSupport.h"

#include "platform/ui/ImageControl.h"

#include <QDropEvent>
#include <QMimeData>

#include <string>
#include <vector>

namespace {

using uitest::W;

// What a file manager hands over: text/uri-list, one URI per line, CRLF-separated.
QMimeData* UriList(const QByteArray& text) {
    // The caller owns the result. Drag and drop events merely point to their mime data, so it has
    // to outlive them.
    auto* mime = new QMimeData;
    mime->setData("text/uri-list", text);
    return mime;
}

TEST(UiFileDrop, RegisteredControlGetsTheLocalPathsInOrder) {
    ui::Window window;
    ui::ImageControl target(&window);
    target.SetBounds(gfx::Rect::FromSize(0, 0, 50, 50));
    target.SetDropTarget(true);
    std::vector<std::string> got;
    gfx::Point where;
    target.OnFilesDropped = [&](ui::Control&, const std::vector<std::string>& paths, gfx::Point p) {
        got = paths;
        where = p;
    };
    uitest::ShowAndWait(window);

    // Five lines, three paths: the comment and the https address are dropped, the rest keep their
    // order. Percent escapes are decoded as UTF-8, so "b%20side.mp3" arrives as "b side.mp3".
    std::unique_ptr<QMimeData> mime(UriList("file:///music/b%20side.mp3\r\n"
                                            "# a comment line\r\n"
                                            "https://example.org/stream.mp3\r\n"
                                            "file:///music/%D0%9F%D0%B5%D1%81%D0%BD%D1%8F.ogg\r\n"
                                            "file:///music/a.wav\r\n"));
    QDragEnterEvent enter(QPoint(10, 12), Qt::CopyAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&W(target), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 12), Qt::CopyAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&W(target), &drop);

    EXPECT_EQ(got,
              (std::vector<std::string>{"/music/b side.mp3", "/music/Песня.ogg", "/music/a.wav"}));
    EXPECT_EQ(where, (gfx::Point{10, 12}));
    EXPECT_TRUE(W(target).acceptDrops());
}

TEST(UiFileDrop, DragWithoutFilesIsRefused) {
    ui::Window window;
    ui::ImageControl target(&window);
    target.SetDropTarget(true);
    auto* text = new QMimeData;
    text->setText("just text");
    std::unique_ptr<QMimeData> mime(text);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, mime.get(), Qt::NoButton, Qt::NoModifier);
    // Cleared beforehand so that the expectation below does not depend on the state a new event
    // starts with.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&W(target), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
