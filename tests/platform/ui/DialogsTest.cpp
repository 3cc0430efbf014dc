/*
 * Exercises the blocking dialogs by arming a poller first and calling the dialog function second,
 * so that the poller's action runs inside the dialog's own event loop and answers it. The action
 * copies what the dialog shows into locals of the test, and the expectations run once the blocking
 * call has returned. The file dialog tests share a fixture that prepares a temporary folder with
 * one file and the options that point to it.
 */
#include "UiTestSupport.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Calls `act` with the modal dialog as soon as it is up (the dialogs block while shown).
void WhenModal(std::function<void(QWidget&)> act) {
    // Polling is needed because the dialog does not exist yet when this is called. The timer has
    // no parent, so it lives until its own callback releases it; act is captured by copy because
    // the caller's function object is gone by then.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Must stop before act runs: act may open a further dialog, whose event loop would
            // fire this timer again. deleteLater is used because the timer's own signal is still
            // being delivered.
            poll->stop();
            poll->deleteLater();
            act(*modal);
        }
    });
    poll->start(5);
}

TEST(UiDialogs, MessageBoxShowsCaptionTextAndIconAndReturnsWhenDismissed) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget& w) {
        auto& box = dynamic_cast<QMessageBox&>(w);
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        box.accept();
    });
    ui::ShowMessageBox(nullptr, "Quib", "Файл не найден", ui::MessageIcon::Error);
    EXPECT_EQ(title, "Quib");
    EXPECT_EQ(text, "Файл не найден");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(UiDialogs, ACloseRequestEndsABoxOpenedInsideAnotherAsCancelled) {
    int ended = 0;
    WhenModal([&](QWidget&) {
        // Armed before the inner box opens, so it fires in the inner loop. Nothing else dismisses
        // the outer box, so the test gets past that call only if this one request ends both.
        WhenModal([](QWidget&) { ui::EndModalLoops(); });
        ui::ShowMessageBox(nullptr, "Quib", "inner", ui::MessageIcon::Information);
        ++ended;
    });
    ui::ShowMessageBox(nullptr, "Quib", "outer", ui::MessageIcon::Error);
    EXPECT_EQ(ended, 1) << "the inner box returned first";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    WhenModal([](QWidget&) { ui::EndModalLoops(); });
    EXPECT_EQ(ui::ShowOpenFileDialog({}), std::nullopt) << "a dialog ends as cancelled";
}

class UiOpenFileDialog : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no dialog opens on a
        // missing folder.
        ASSERT_TRUE(folder.isValid());
        QFile song(folder.filePath("song.mp3"));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        options.title = "Открыть файл";
        options.filters = {{"Audio", "*.mp3;*.ogg"}, {"All files", "*"}};
        options.defaultExtension = "mp3";
        options.initialFolder = folder.path().toStdString();
    }
    QTemporaryDir folder;
    ui::OpenFileOptions options;
};

TEST_F(UiOpenFileDialog, ChosenFileComesBackAsAFullPath) {
    QStringList filters;
    QString title, directory;
    WhenModal([&](QWidget& w) {
        auto& dialog = dynamic_cast<QFileDialog&>(w);
        filters = dialog.nameFilters();
        title = dialog.windowTitle();
        directory = dialog.directory().absolutePath();
        dialog.selectFile(folder.filePath("song.mp3"));
        // accept() is protected in QFileDialog, hence the call by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept"); // as the Open button does
    });
    const auto chosen = ui::ShowOpenFileDialog(options);
    EXPECT_EQ(title, "Открыть файл");
    // The semicolons of "*.mp3;*.ogg" have become the spaces that Qt's name filters expect.
    EXPECT_EQ(filters, (QStringList{"Audio (*.mp3 *.ogg)", "All files (*)"}));
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder.filePath("song.mp3").toStdString());
}

TEST_F(UiOpenFileDialog, CancelGivesNothing) {
    WhenModal([](QWidget& w) { dynamic_cast<QFileDialog&>(w).reject(); });
    EXPECT_FALSE(ui::ShowOpenFileDialog(options));
}

} // namespace
