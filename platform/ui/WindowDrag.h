#pragma once

#include "platform/ui/InputEvents.h"
#include "platform/ui/MoveWatch.h"

namespace ui {

class Control;
class Window;

// Moves a top-level window while the left button is held on one of its handles (a face, a
// title strip). Where the window system carries out the program's moves, the window follows
// the cursor and every step passes the window's bounds hook, so snapping and docking work.
// Where it does not (a Wayland compositor; some XWayland window managers), the drag is handed
// to the window system's own interactive move, and the window goes where the user takes it.
// Which of the two holds is found out once per process, on the first drag. UI thread only.
class WindowDrag {
public:
    explicit WindowDrag(Window& window);

    // The handle's mouse events, as its OnMouseDown/OnMouseMove/OnMouseUp get them.
    void Press(Control& handle, const MouseEvent& e);
    void Move(Control& handle, const MouseEvent& e);
    void Release();
    bool Dragging() const { return dragging_; }

private:
    gfx::Point RealOrigin(Control& handle, const MouseEvent& e) const;
    void HandToWindowSystem(gfx::Point realOrigin);

    Window& window_;
    bool dragging_ = false;
    gfx::Point grab_; // the cursor's point in the window, in window pixels
};

// Whether the window system refuses the program's window moves, as far as known so far.
bool ProgramMovesIgnored();

// Where program moves are refused, the window system moves windows without telling them
// (a reparented XWayland window hears nothing of its frame's moves). These bring the windows'
// bounds back to the truth: from a pointer event's window and screen positions (cheap, on
// every pointer move), and by asking the window system (a round trip each, before positions
// are kept). Both do nothing where program moves are carried out.
void SyncFromPointer(Control& receiver, gfx::Point local, gfx::Point screen);
void SyncWindowsWithWindowSystem();

} // namespace ui
