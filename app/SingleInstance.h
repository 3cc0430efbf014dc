#pragma once

#include "app/ForwardedTextDecoder.h"
#include "platform/os/UniqueFd.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// One player runs per user. The first instance listens on a local socket in the user's
// runtime folder; a program started while it runs connects, sends its command line and
// waits until the first has handled it.
//
// On the socket a second instance sends the text as EncodeForwardedText makes it; the first
// answers one zero byte once it has handled the text.

// The forwarded text: for each argument, one space and the argument; empty without
// arguments. There is no terminator.
std::string ForwardedText(const std::vector<std::string>& arguments);
// The one path a forwarded text names: the text without its leading space, so arguments
// the sender's command line split at spaces are joined back with single spaces.
std::string ForwardedPath(std::string_view text);

// The arguments as a second instance forwards them: a relative first argument gets the
// sender's working folder put in front, since the running instance resolves it against its
// own; the rest stay as they are, so the joined text still names the same path.
std::vector<std::string> ArgumentsToForward(std::vector<std::string> arguments,
                                            const std::string& workingFolder);

// Whether the peer of a connected local socket runs as user `self` (SO_PEERCRED). A socket
// whose peer cannot be told is refused.
bool PeerIsUser(int socketFd, uid_t self);

// A second start gives up after this long, from its first look for a running instance to
// the answer: a running instance that is stopped or hung cannot hold it up for longer.
inline constexpr int kHandOverTimeoutMs = 60000;

// Setting up the single instance failed (a socket path that does not fit, a folder that is
// not private): the program starts without looking for a running player.
class InstanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A running instance did not let this start hand over in time (it is stopped or hung, or
// another start is stuck with it): the start ends with its message.
class InstanceTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The socket path: "quib-player.socket" in $XDG_RUNTIME_DIR when that folder belongs to this
// user and nobody else may write to it, otherwise (saying so on stderr when the variable was
// set) in a folder /tmp/quib-<uid> that only this user may enter, made 0700 when missing.
// Throws InstanceError when that folder belongs to someone else or others may enter it.
std::string InstanceSocketPath();

// Finds out whether another instance runs at socketPath. The probe and, for the first
// instance, the binding of the socket run under an exclusive lock on socketPath + ".lock",
// so two programs started together cannot both become the first. A socket file nobody
// listens on (left by a crashed instance) is taken over. Everything, the hand-over
// included, ends timeoutMs after construction: waiting for the lock, for a place in a full
// listen queue, for room to send and for the answer. Throws InstanceTimeout when the lock
// or the connection could not be had in time, InstanceError when the socket can be neither
// reached nor bound.
class InstanceProbe {
public:
    explicit InstanceProbe(std::string socketPath, int timeoutMs = kHandOverTimeoutMs);
    InstanceProbe(const InstanceProbe&) = delete;
    InstanceProbe& operator=(const InstanceProbe&) = delete;

    bool AnotherInstanceRuns() const { return connectedFd_.IsOpen(); }

    // Another instance runs: sends it the text and waits until it has handled it. False,
    // with the reason in `problem`, when it did not answer in time. When it went away
    // without answering, the probe is made again: the text goes to an instance that took
    // its place, or, when none did, this one becomes the first (AnotherInstanceRuns() is
    // then false and `problem` empty). May throw as the constructor does.
    bool Forward(std::string_view text, std::string& problem);

    // This is the first instance: the listening socket, for the InstanceServer.
    int TakeListeningSocket();
    const std::string& SocketPath() const { return socketPath_; }

private:
    enum class Delivery { Answered, Unanswered, Vanished };
    void Probe();
    Delivery Deliver(const std::string& message, std::string& problem);

    std::string socketPath_;
    int timeoutMs_;
    std::chrono::steady_clock::time_point deadline_;
    os::UniqueFd connectedFd_;
    os::UniqueFd listeningFd_;
};

inline constexpr int kStalledConnectionMs = 10000;

// The first instance's side: accepts connections from the same user, reads each text and
// hands it to the handler on the UI thread, then answers. Needs the ui::Application. Texts
// that arrive before SetHandler wait for it. A connection that sends more than
// kMaxForwardedBytes, or has not completed its text stallTimeoutMs after connecting, is
// dropped; other connections go on meanwhile. A text whose sender has stopped waiting (it
// gave up and closed the connection before the text came to be handled) is dropped too,
// since that sender has told its user that the hand-over failed. The handler may pump
// messages; a text arriving meanwhile is handled inside it. Destroying the server with
// connections still open closes them unanswered.
class InstanceServer {
public:
    using Handler = std::function<void(const std::string& text)>;

    InstanceServer(int listeningFd, std::string socketPath,
                   int stallTimeoutMs = kStalledConnectionMs);
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;
    // Stops listening and removes the socket file.
    ~InstanceServer();

    void SetHandler(Handler handler);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quib
