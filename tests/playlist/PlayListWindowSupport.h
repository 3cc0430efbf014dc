#pragma once

// What the playlist window tests share: the application, real input through the window
// system, file drops and the main window as the playlist window sees it.

#include "platform/audio/quibaudio.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "playback/PlayerEngine.h"
#include "playlist/PlayListWindow.h"
#include "playlist/TrackText.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"
#include "skin/files/SkinFileError.h"
#include "skin/logic/InfoBarState.h"
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace playlisttest {

using namespace quib;

inline const std::string kProgram = QUIB_PROGRAM_DIR;
inline const std::string kMedia = std::string(QUIB_PLAYLIST_MEDIA) + "/";

inline std::unique_ptr<ui::Application>& AppHolder() {
    static std::unique_ptr<ui::Application> app;
    return app;
}

inline ui::Application& App() {
    static int argc = 1;
    static char name[] = "playlist-window-test";
    static char* argv[] = {name, nullptr};
    if (!AppHolder())
        AppHolder() = std::make_unique<ui::Application>(argc, argv);
    return *AppHolder();
}

// The application and the audio library for the whole run, ended while Qt is still whole.

// Real input through the window system: the events go to the control's top-level window and Qt
// picks the receiver, with the implicit grab of a pressed button. Positions in the control's
// own pixels.
inline QWindow* WindowOf(const ui::Control& c) {
    return c.Widget().window()->windowHandle();
}
inline QPoint InWindow(const ui::Control& c, QPoint p) {
    return c.Widget().mapTo(c.Widget().window(), p);
}
inline void Press(const ui::Control& c, int x, int y) {
    QTest::mousePress(WindowOf(c), Qt::LeftButton, {}, InWindow(c, {x, y}));
}
inline void Release(const ui::Control& c, int x, int y) {
    QTest::mouseRelease(WindowOf(c), Qt::LeftButton, {}, InWindow(c, {x, y}));
}
inline void Move(const ui::Control& c, int x, int y) {
    QTest::mouseMove(WindowOf(c), InWindow(c, {x, y}));
}
// One move with the left button held, straight to the control's widget: a window that moves
// under the pointer would get QTest's window-level move again at the same window position.
inline void MoveHeld(ui::Control& c, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent move(QEvent::MouseMove, at, c.Widget().mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&c.Widget(), &move);
}
inline void Click(const ui::Control& c, int x, int y) {
    QTest::mouseClick(WindowOf(c), Qt::LeftButton, {}, InWindow(c, {x, y}));
}
inline void DoubleClick(const ui::Control& c, int x, int y) {
    QTest::mouseDClick(WindowOf(c), Qt::LeftButton, {}, InWindow(c, {x, y}));
}
inline void Wheel(const ui::Control& c, int notches) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, c.Widget().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt passes only spontaneous wheel events on to the parent, as the window system sends them.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(&c.Widget(), &wheel);
}

// Files dropped from a file manager onto a control.
inline void DropFiles(ui::Control& target, const std::vector<std::string>& paths) {
    QByteArray uris;
    for (const std::string& path : paths)
        uris += QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded() + "\r\n";
    QMimeData mime;
    mime.setData("text/uri-list", uris);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target.Widget(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target.Widget(), &drop);
}

inline bool InShape(const ui::Window& window, int x, int y) {
    const QRegion mask = window.Widget().mask();
    return mask.isEmpty() || mask.contains(QPoint(x, y));
}

class ManualTimer : public IntervalTimer {
public:
    void SetInterval(int) override {}
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void SetHandler(std::function<void()>) override {}

private:
    bool enabled_ = false;
};

// The playlist window's objects, and the player the fake main window plays through.
struct SharedState : PlayListState {
    PlayerChannel player;
};

// The main window as the playlist window sees it, playing through a real player engine.
class FakeMainWindow : public PlayListHost, public PlayerHost {
public:
    struct InfoBarLine {
        int position, position2;
        std::string text;
        friend bool operator==(const InfoBarLine&, const InfoBarLine&) = default;
    };

    explicit FakeMainWindow(SharedState& state)
        : state_(state)
        , engine_(state.player, *this, std::make_unique<ManualTimer>()) {}
    ~FakeMainWindow() override {
        if (state_.player.Channel)
            BASS_StreamFree(state_.player.Channel);
    }

    gfx::Rect MainWindowBounds() const override { return bounds; }
    void SetInfoBar(int position, const std::string& text, int position2) override {
        infoBar.push_back({position, position2, text});
    }
    bool PlayFile(const std::string& fileName) override {
        played.push_back(fileName);
        return engine_.PlayFile(fileName);
    }
    bool TrackGoingOn() const override { return state_.player.Channel != 0 && !trackEnded; }
    bool PlayerKey(const ui::KeyEvent& key) override {
        playerKeys.push_back(key);
        return key.key == ui::Key::Space || key.key == ui::Key::Letter;
    }

    void OpenFiles() override {
        ++openFiles;
        if (duringOpenFiles)
            duringOpenFiles();
    }
    void OpenFolder() override { ++openFolder; }
    void ShowFileInfo(int row) override { infoRows.push_back(row); }

    void SetSeekBarMax(std::uint32_t) override {}
    std::string CurrentNowPlayingText() override {
        return NowPlayingText(state_.model.CurrentItem(state_.model.CurrentTrack));
    }
    void RepaintCurrentList() override {}
    void ProcessMessages() override { App().ProcessMessages(); }
    void PostTrackEnd(QuibHandle) override {}
    void WaitRampStep() override {}

    gfx::Rect bounds = gfx::Rect::FromSize(-3000, -3000, 291, 135); // out of docking reach
    std::function<void()> duringOpenFiles;                          // stands for the open dialog
    bool trackEnded = false;                                        // the track played to its end
    std::vector<InfoBarLine> infoBar;
    std::vector<std::string> played;
    std::vector<ui::KeyEvent> playerKeys;
    int openFiles = 0, openFolder = 0;
    std::vector<int> infoRows;

private:
    SharedState& state_;
    PlayerEngine engine_;
};

inline std::unique_ptr<SharedState> NewState(const std::string& programFolder = kProgram) {
    auto state = std::make_unique<SharedState>();
    state->programFolder = programFolder;
    state->model.NumberFormat = {".", ","};
    return state;
}

} // namespace playlisttest
