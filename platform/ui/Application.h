#pragma once

#include "platform/gfx/Bitmap.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Control;
class Window;

// The one application object of the process: it owns Qt's application, runs the main loop
// and the idle step. UI thread only, unless a member says otherwise.
//
// The idle step runs when the main loop has handled everything pending. It is the only place
// where mouse enter and leave notifications reach controls: while the pointer moves, the
// application only notes which control is under it; the idle step compares that with the
// control that last got an enter and delivers leave to the old one and enter to the new one.
// ProcessMessages never runs it, so a handler that pumps (a fade) is never entered twice.
class Application {
public:
    // Creates Qt's application; call SelectQtPlatform first in a program's main.
    Application(int& argc, char** argv);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Every window and control must be gone before the application object.
    ~Application();

    // The application object, or nullptr before it is made and after it is gone.
    static Application* Current();

    // The program's name as the user knows it. Windows carry their own titles; it is not
    // appended to them.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    // The icon of every window, from pictures of several sizes (the window system picks the
    // one it needs); the colour of each picture's top-left pixel is transparent. Empty
    // pictures are left out.
    void SetIcon(const std::vector<gfx::Bitmap>& pictures);

    // The main loop: handles events, runs the idle step whenever nothing is pending, and
    // returns when the application is terminating.
    void Run();
    // Handles the events that are pending, then returns. May nest.
    void ProcessMessages();
    // Delivers the pending enter/leave notifications. Run only by the main loop (and tests);
    // does nothing when called inside ProcessMessages or inside itself.
    void RunIdleStep();

    // Asks the main loop to end. Fades and other pumping loops check Terminated().
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Closing this window ends the program.
    void SetMainWindow(Window* window) { mainWindow_ = window; }
    Window* MainWindow() const { return mainWindow_; }
    // Minimises every window of the program. When the main window is restored (by the
    // program or the window system), the windows minimised with it are restored too.
    void Minimize();
    // Brings every shown window of the program back from minimised and to the front, the
    // main window active.
    void Raise();
    // The main window has come back from being minimised (called by platform/ui's widgets).
    void MainWindowRestored();

    // The whole factor by which skin pixels are enlarged on the primary screen (1 on a
    // normal screen, 2 on a high-DPI one).
    int ScaleFactor() const;

    // Control bookkeeping for the idle step (called by platform/ui's widgets).
    void NoteEntered(Control* control);
    void NoteLeft(Control* control);
    void ControlGone(Control* control);
    // After a modal loop (a menu, a dialog) the window system may not have told the control
    // the pointer was over that it left: what is under the pointer is asked instead.
    void HoverFromPointer();

private:
    class QtApp;
    std::unique_ptr<QtApp> qt_;
    std::string title_;
    bool terminated_ = false;
    int pumpDepth_ = 0;
    bool inIdle_ = false;
    Control* hovered_ = nullptr;
    Control* entered_ = nullptr;
    Window* mainWindow_ = nullptr;
    std::vector<Control*> minimized_; // the other windows Minimize minimised, until restored
};

} // namespace ui
