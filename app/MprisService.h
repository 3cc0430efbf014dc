#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace quib {

class MainWindow;
struct SharedState;

class MprisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The session bus's address: $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when that
// is a socket; empty when there is none. No bus is ever started for the player.
std::string SessionBusAddress();

// The desktop's media controls: MPRIS 2 as org.mpris.MediaPlayer2.quib on the bus, object
// /org/mpris/MediaPlayer2. Each method runs the command of the button it stands for, ramps
// and fades included; changes of status, track, volume and modes go out as
// PropertiesChanged, seeks as Seeked. Bus calls are handled on the UI thread; a call that
// ramps the volume lets other messages run meanwhile, as the button does.
class MprisService {
public:
    // Borrows the windows and the shared state for its life; `raise` shows both windows.
    // Throws MprisError with the reason when the bus cannot be reached or the name is taken.
    MprisService(MainWindow& form, SharedState& shared, std::function<void()> raise,
                 const std::string& busAddress);
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    // Compares the player with the last look and announces what changed; also runs every
    // 200 ms and after every call.
    void Poll();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quib
