/*
 * Lets the first program a user starts serve the later ones over a local socket.
 * InstanceProbe::Probe takes a file lock, tries to connect, and ends with either a connection or a
 * bound listening socket. A later start passes its text through Forward, which waits for a
 * one-byte answer; the first start gives its socket to InstanceServer, where the event loop drives
 * accept, read, handler and answer. The probe blocks its caller under one shared deadline, while
 * the server works on non-blocking sockets. Server steps look connections up by id, since the
 * handler may run the event loop and end them.
 */
#include "app/SingleInstance.h"

#include "platform/os/UniqueFd.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quib {

namespace {

using Clock = std::chrono::steady_clock;

// How long a start waits before it asks again for the lock or for a place in a full listen
// queue.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

// Reads errno, so it must run before another call changes it; code that has kept an error aside
// puts it back into errno first.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Rounds up, so 0.4 ms left gives 1 and poll still waits instead of spinning through the last
// fraction. A passed deadline gives 0, since poll takes a negative timeout as a wait without end.
int MsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string StuckInstance(const std::string& what, int timeoutMs) {
    return "single instance: " + what + " for " + std::to_string(timeoutMs) +
           " ms; the running player may be stopped or hung";
}

// The path must fit together with its closing zero: Linux has 108 bytes in sun_path, so a path of
// 107 bytes passes and one of 108 throws.
sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw InstanceError("single instance: the socket path " + path + " is longer than the " +
                            std::to_string(sizeof address.sun_path - 1) +
                            " bytes a local socket may have");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Holds an exclusive flock for as long as the object lives; closing the descriptor releases it,
// also when the process dies. The file stays on disk on purpose of the scheme: if it were removed,
// two starts could lock two different files under the same name.
class LockFile {
public:
    LockFile(const std::string& path, Clock::time_point deadline, int timeoutMs)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (!fd_.IsOpen())
            throw InstanceError(Reason("single instance: cannot open the lock " + path));
        // flock has no timeout, so it is tried without blocking and repeated every 20 ms. The
        // deadline is checked after a failed try, so one attempt is made even when no time is
        // left.
        while (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                throw InstanceError(Reason("single instance: cannot lock " + path));
            if (Clock::now() >= deadline)
                throw InstanceTimeout(
                    StuckInstance("the lock " + path + " stayed taken", timeoutMs));
            std::this_thread::sleep_for(kRetryPause);
        }
    }

private:
    os::UniqueFd fd_;
};

// Waits until fd is ready for `events`, or has failed (which the next call then reports).
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd wait{fd, events, 0};
        // The time left is worked out anew on each turn, so signals that interrupt poll cannot
        // stretch the wait past the deadline.
        const int ready = ::poll(&wait, 1, MsUntil(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A connection to the instance listening at `address`, or none when nobody listens there.
// A full listen queue (the instance has stopped taking connections) is asked again until
// the deadline.
os::UniqueFd ConnectBefore(const sockaddr_un& address, const std::string& path,
                           Clock::time_point deadline, int timeoutMs) {
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    for (;;) {
        // Each attempt gets a fresh socket, and a failed one closes at the end of its turn. Being
        // non-blocking, connect reports a full queue as EAGAIN instead of hanging past the
        // deadline.
        os::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd.IsOpen())
            throw InstanceError(Reason("single instance: cannot make a socket"));
        int error = ::connect(fd.Get(), raw, sizeof address) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            if (!WaitFor(fd.Get(), POLLOUT, deadline))
                throw InstanceTimeout(StuckInstance(path + " took no connection", timeoutMs));
            // POLLOUT only says that the attempt has ended; SO_ERROR tells how, with 0 for
            // success. The result then goes through the same checks below as one that connect gave
            // directly.
            socklen_t size = sizeof error;
            if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
        if (error == 0)
            return fd;
        // ECONNREFUSED means a socket file without a listener, ENOENT no file at all. Both give an
        // empty descriptor, which sends Probe on to bind the path itself.
        if (error == ECONNREFUSED || error == ENOENT)
            return {};
        if (error != EAGAIN && error != EINTR) {
            // The code may come from SO_ERROR, which does not set errno, so it is put there for
            // Reason.
            errno = error;
            throw InstanceError(Reason("single instance: cannot reach " + path));
        }
        if (Clock::now() >= deadline)
            throw InstanceTimeout(StuckInstance(path + " took no connection", timeoutMs));
        std::this_thread::sleep_for(kRetryPause);
    }
}

// The fallback folder, for example /tmp/quib-1000 for user 1000. Any user can create names in
// /tmp, so a folder that already exists is used only if its type, owner and mode pass the checks
// below.
std::string PrivateTmpFolder() {
    const uid_t uid = ::geteuid();
    const std::string folder = "/tmp/quib-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw InstanceError(Reason("single instance: cannot make " + folder));
    struct stat st {};
    // lstat does not follow a symbolic link, so a link under this name fails S_ISDIR even when it
    // points to a suitable folder.
    if (::lstat(folder.c_str(), &st) != 0)
        throw InstanceError(Reason("single instance: cannot look at " + folder));
    // The mask 077 covers every group and other bit: mode 0700 passes, 0750 does not.
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0)
        throw InstanceError("single instance: " + folder +
                            " is not a folder private to this user; not using it");
    return folder;
}

// Whether the sender of a connection has closed it: it stopped waiting for the answer.
bool SenderHasGone(int fd) {
    // The zero timeout makes this a look without waiting. Deliver never shuts down just its
    // sending side, so a POLLRDHUP from it means that the whole connection was closed.
    pollfd look{fd, POLLRDHUP, 0};
    return ::poll(&look, 1, 0) > 0 && (look.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace

// The arguments "a" and "b c" become " a b c". Where one argument ended and the next began is
// lost, which is what lets ForwardedPath get a single path back.
std::string ForwardedText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

// Drops the first character without looking at it, so it expects text made by ForwardedText: " a b
// c" gives "a b c".
std::string ForwardedPath(std::string_view text) {
    return text.empty() ? std::string{} : std::string(text.substr(1));
}

std::vector<std::string> ArgumentsToForward(std::vector<std::string> arguments,
                                            const std::string& workingFolder) {
    // With /home/u as the folder, "my" and "song.mp3" become "/home/u/my" and "song.mp3", which
    // join to the path "/home/u/my song.mp3". An empty first argument stays empty instead of
    // turning into the folder.
    if (arguments.empty() || arguments.front().empty() || arguments.front().front() == '/')
        return arguments;
    std::string folder = workingFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    arguments.front() = folder + arguments.front();
    return arguments;
}

bool PeerIsUser(int socketFd, uid_t self) {
    // The kernel supplies these credentials, not the peer's own messages. A failed call or an
    // unexpected size counts as a foreign user.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return false;
    return credentials.uid == self;
}

std::string InstanceSocketPath() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    // Only the write bits of group and others rule this folder out, so mode 0755 passes here,
    // though it would not in PrivateTmpFolder.
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        folder = runtime;
    } else {
        folder = PrivateTmpFolder();
        // An unset or empty variable leads to the fallback without a message.
        if (runtime && runtime[0])
            std::fprintf(stderr,
                         "Quib: XDG_RUNTIME_DIR (%s) is no folder of this user's that only this "
                         "user may write to; using %s\n",
                         runtime, folder.c_str());
    }
    if (folder.back() != '/')
        folder += '/';
    return folder + "quib-player.socket";
}

// The deadline is fixed once, here, and both Probe and Forward count against it: if the probe
// takes 10 s of 60, the hand-over has 50 s left. timeoutMs_ is kept for the messages.
InstanceProbe::InstanceProbe(std::string socketPath, int timeoutMs)
    : socketPath_(std::move(socketPath))
    , timeoutMs_(timeoutMs)
    , deadline_(Clock::now() + std::chrono::milliseconds(timeoutMs)) {
    Probe();
}

void InstanceProbe::Probe() {
    // Built before the lock is taken, so a path that is too long throws without leaving a lock
    // file behind.
    const sockaddr_un address = AddressOf(socketPath_);
    // Covers the connect, the unlink and the bind together. Without it two starts could both find
    // nobody listening, and the later one would unlink the socket the earlier one had just bound.
    LockFile lock(socketPath_ + ".lock", deadline_, timeoutMs_);
    os::UniqueFd client = ConnectBefore(address, socketPath_, deadline_, timeoutMs_);
    if (client.IsOpen()) {
        if (!PeerIsUser(client.Get(), ::geteuid()))
            throw InstanceError("single instance: " + socketPath_ +
                                " is served by another user; not using it");
        connectedFd_ = std::move(client);
        return;
    }

    // Nobody listens: the file, if any, is left from an instance that ended without
    // removing it.
    if (::unlink(socketPath_.c_str()) != 0 && errno != ENOENT)
        throw InstanceError(Reason("single instance: cannot remove the stale " + socketPath_));
    listeningFd_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listeningFd_.IsOpen())
        throw InstanceError(Reason("single instance: cannot make a socket"));
    // Once listen succeeds, other starts can connect and send before an InstanceServer exists;
    // they wait in the queue until it accepts them.
    if (::bind(listeningFd_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0 ||
        ::listen(listeningFd_.Get(), 16) != 0) {
        // Closing the socket may change errno, so the code of the failed call is kept for the
        // message.
        const int bindError = errno;
        listeningFd_.Reset();
        errno = bindError;
        throw InstanceError(Reason("single instance: cannot listen on " + socketPath_));
    }
}

bool InstanceProbe::Forward(std::string_view text, std::string& problem) {
    // The server drops a text over this same limit, so it is refused before anything is sent.
    if (text.size() > kMaxForwardedBytes) {
        problem = "the command line has " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxForwardedBytes) + " the running player takes";
        return false;
    }
    // Encoded once, because each turn sends the whole message from its start on a new connection;
    // nothing carries over from one that vanished.
    const std::string message = EncodeForwardedText(text);
    for (;;) {
        const Delivery delivery = Deliver(message, problem);
        if (delivery != Delivery::Vanished)
            return delivery == Delivery::Answered;
        // Out of time: this start ends as one that another instance did not answer.
        if (Clock::now() >= deadline_)
            return false;
        // Probe sets connectedFd_ only when somebody listens. Left open, the old connection would
        // make AnotherInstanceRuns() report an instance that has gone.
        connectedFd_.Reset();
        // The instance has gone, or is on its way out and removes its socket file soon.
        std::this_thread::sleep_for(kRetryPause);
        Probe();
        // Probe has bound the socket for this process, so the caller goes on as the first instance
        // and the earlier problem no longer applies.
        if (!AnotherInstanceRuns()) {
            problem.clear();
            return false;
        }
    }
}

// Vanished makes Forward probe again, Unanswered makes it give up. Sending and waiting for the
// answer share the probe's deadline.
InstanceProbe::Delivery InstanceProbe::Deliver(const std::string& message, std::string& problem) {
    const int fd = connectedFd_.Get();
    const char* gone = "the running player closed the connection without handling the command line";
    for (std::size_t sent = 0; sent < message.size();) {
        if (!WaitFor(fd, POLLOUT, deadline_)) {
            problem = "the running player did not take the command line within " +
                      std::to_string(timeoutMs_) + " ms";
            return Delivery::Unanswered;
        }
        // send may take only a part: if it takes 3000 of 5000 bytes, the next turn sends 2000 from
        // offset 3000. MSG_NOSIGNAL turns a closed peer into EPIPE, where SIGPIPE would by default
        // end the process.
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
        } else if (errno == EPIPE || errno == ECONNRESET) {
            problem = gone;
            return Delivery::Vanished;
        } else if (errno != EINTR && errno != EAGAIN) {
            problem = Reason("cannot send the command line to the running player");
            return Delivery::Unanswered;
        }
    }
    // Starts at 1, so only a zero byte that was really received counts as the answer.
    char answer = 1;
    ssize_t n = -1;
    while (n < 0) {
        if (!WaitFor(fd, POLLIN, deadline_)) {
            problem =
                "the running player did not answer within " + std::to_string(timeoutMs_) + " ms";
            return Delivery::Unanswered;
        }
        n = ::recv(fd, &answer, 1, 0);
        // EINTR and EAGAIN leave n negative and go back to waiting; another error ends the loop
        // and counts as Vanished below.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
    }
    if (n == 1 && answer == 0)
        return Delivery::Answered;
    problem = gone;
    return n == 1 ? Delivery::Unanswered : Delivery::Vanished;
}

// Gives up ownership: the descriptor is now the caller's to close, which InstanceServer takes over
// by keeping it in its own UniqueFd.
int InstanceProbe::TakeListeningSocket() {
    return listeningFd_.Release();
}

// The server works on the sockets themselves, watched by the event loop: a local socket
// needs nothing of Qt's network module, which would load Kerberos and the proxy resolver
// into every start.
class InstanceServer::Impl {
public:
    Impl(int listeningFd, std::string socketPath, int stallTimeoutMs)
        : socketPath_(std::move(socketPath))
        , stallTimeoutMs_(stallTimeoutMs)
        , listening_(listeningFd) {
        // Remembers which file stands at the path for the destructor to compare. When stat fails
        // the inode stays 0, and the destructor leaves the file alone.
        struct stat st {};
        if (::stat(socketPath_.c_str(), &st) == 0)
            socketInode_ = st.st_ino;
        // AcceptPending accepts until nothing is pending; on a blocking socket its last accept4
        // would hold up the UI thread. Probe makes the socket blocking, so the flag is added here.
        const int flags = ::fcntl(listening_.Get(), F_GETFL);
        if (flags < 0 || ::fcntl(listening_.Get(), F_SETFL, flags | O_NONBLOCK) != 0)
            throw InstanceError(Reason("single instance: cannot serve " + socketPath_));
        acceptWatch_ = std::make_unique<QSocketNotifier>(listening_.Get(), QSocketNotifier::Read);
        QObject::connect(acceptWatch_.get(), &QSocketNotifier::activated, &context_,
                         [this] { AcceptPending(); });
    }

    ~Impl() {
        // The open connections end unanswered; the socket file goes only if it is still
        // the one this instance bound, since another instance may have taken over.
        connections_.clear();
        // The notifier goes before the descriptor it watches is closed.
        acceptWatch_.reset();
        listening_.Reset();
        struct stat st {};
        if (socketInode_ && ::stat(socketPath_.c_str(), &st) == 0 && st.st_ino == socketInode_)
            ::unlink(socketPath_.c_str());
    }

    void SetHandler(Handler handler) {
        handler_ = std::move(handler);
        // The ids are collected first, because TryHandle runs the handler, which may pump messages
        // and so add or erase connections while a loop over the map is under way.
        std::vector<std::uint64_t> waiting;
        for (const auto& [id, connection] : connections_)
            if (connection->decoder.Current() == ForwardedTextDecoder::State::Complete)
                waiting.push_back(id);
        for (const std::uint64_t id : waiting)
            TryHandle(id);
    }

private:
    struct Connection {
        // Declared before the notifier and so destroyed after it: the descriptor stays open as
        // long as something watches it.
        os::UniqueFd fd;
        std::unique_ptr<QSocketNotifier> readable;
        // Limits the time for sending a text, not the wait for a handler: it may still fire after
        // the text is complete, but then drops nothing.
        QTimer stall;
        ForwardedTextDecoder decoder;
        // Set before the handler runs, so that a SetHandler call from inside it does not hand the
        // same text over twice.
        bool handling = false;
    };

    void AcceptPending() {
        for (;;) {
            os::UniqueFd fd(
                ::accept4(listening_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!fd.IsOpen()) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return; // nothing more pending (EAGAIN), or out of descriptors for now
            }
            if (!PeerIsUser(fd.Get(), ::geteuid())) {
                std::fprintf(stderr, "Quib: refused a connection from another user on %s\n",
                             socketPath_.c_str());
                continue;
            }
            // The callbacks below hold this id and not a pointer, so one that comes late finds
            // nothing instead of a freed record.
            const std::uint64_t id = nextId_++;
            auto connection = std::make_unique<Connection>();
            // Made while fd still holds the descriptor; the move below empties it.
            connection->readable =
                std::make_unique<QSocketNotifier>(fd.Get(), QSocketNotifier::Read);
            connection->fd = std::move(fd);
            QObject::connect(connection->readable.get(), &QSocketNotifier::activated, &context_,
                             [this, id] { Read(id); });
            connection->stall.setSingleShot(true);
            QObject::connect(&connection->stall, &QTimer::timeout, &context_, [this, id] {
                const auto it = connections_.find(id);
                if (it != connections_.end() &&
                    it->second->decoder.Current() == ForwardedTextDecoder::State::Incomplete)
                    Drop(id);
            });
            connection->stall.start(stallTimeoutMs_);
            // Stored before the read, since Read finds the connection by its id. Reading at once
            // picks up bytes that have already arrived.
            connections_[id] = std::move(connection);
            Read(id);
        }
    }

    void Read(std::uint64_t id) {
        Connection* connection = Find(id);
        if (!connection)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(connection->fd.Get(), buffer, sizeof buffer, 0);
            if (n == 0) {
                // The sender closed its end: a text it has not finished, or one it gave up
                // waiting for, is not answered (nor carried out, unless it already is).
                Drop(id);
                return;
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    Drop(id);
                return;
            }
            // Bytes after a whole text are not part of it.
            if (connection->decoder.Current() != ForwardedTextDecoder::State::Incomplete)
                continue;
            switch (connection->decoder.Feed(std::string_view(buffer, std::size_t(n)))) {
            case ForwardedTextDecoder::State::Incomplete:
                continue;
            case ForwardedTextDecoder::State::TooLarge:
                std::fprintf(stderr, "Quib: dropped a hand-over of %zu bytes (at most %zu)\n",
                             connection->decoder.AnnouncedBytes(), kMaxForwardedBytes);
                Drop(id);
                return;
            case ForwardedTextDecoder::State::Complete:
                // The handler may have ended this connection and the event loop erased its record,
                // so `connection` must not be used after this call.
                TryHandle(id);
                return;
            }
        }
    }

    // Read calls this when a text completes, SetHandler for texts already waiting. Without a
    // handler it leaves the connection open, so the text stays for SetHandler to find.
    void TryHandle(std::uint64_t id) {
        Connection* connection = Find(id);
        if (!connection || connection->handling || !handler_ ||
            connection->decoder.Current() != ForwardedTextDecoder::State::Complete)
            return;
        // A sender that gave up has told its user the file would not play.
        if (SenderHasGone(connection->fd.Get())) {
            std::fprintf(stderr, "Quib: dropped a hand-over whose sender stopped waiting\n");
            Drop(id);
            return;
        }
        connection->handling = true;
        // Both are copies: the record that holds the text may be erased while the handler runs,
        // and the handler may itself call SetHandler and replace handler_.
        const std::string text = connection->decoder.Text();
        const Handler handler = handler_;
        // The handler may pump messages: this connection can end meanwhile, and others
        // come and go.
        handler(text);
        connection = Find(id);
        if (!connection)
            return;
        // Zero is the one value that Deliver takes as an answer. It is sent only after the handler
        // returns, so it means handled, not just received.
        const char answer = 0;
        if (::send(connection->fd.Get(), &answer, 1, MSG_NOSIGNAL) != 1)
            std::fprintf(stderr, "Quib: could not answer a hand-over: %s\n", std::strerror(errno));
        Drop(id);
    }

    // A dropped connection counts as missing although its record stays in the map until the queued
    // erase runs.
    Connection* Find(std::uint64_t id) {
        const auto it = connections_.find(id);
        return it == connections_.end() || !it->second->fd.IsOpen() ? nullptr : it->second.get();
    }

    // Closes the connection at once; the record goes once the event that led here is over,
    // since its notifier or timer may be the one calling.
    void Drop(std::uint64_t id) {
        const auto it = connections_.find(id);
        if (it == connections_.end() || !it->second->fd.IsOpen())
            return;
        // Switched off before the descriptor closes, since the system may soon give the same
        // number to another file.
        it->second->readable->setEnabled(false);
        it->second->stall.stop();
        it->second->fd.Reset();
        // Queued on context_, so an erase still pending when the server is destroyed is discarded
        // with it.
        QMetaObject::invokeMethod(
            &context_, [this, id] { connections_.erase(id); }, Qt::QueuedConnection);
    }

    std::string socketPath_;
    int stallTimeoutMs_;
    ino_t socketInode_ = 0;
    os::UniqueFd listening_;
    Handler handler_;
    // Counts up and is not reused, unlike descriptor numbers, so a late callback or queued erase
    // cannot hit a newer connection.
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::unique_ptr<QSocketNotifier> acceptWatch_;
    // Receives the notifiers' and timers' calls; gone first, so none reaches a half-destroyed
    // server.
    QObject context_;
};

InstanceServer::InstanceServer(int listeningFd, std::string socketPath, int stallTimeoutMs)
    : impl_(std::make_unique<Impl>(listeningFd, std::move(socketPath), stallTimeoutMs)) {}

InstanceServer::~InstanceServer() = default;

void InstanceServer::SetHandler(Handler handler) {
    impl_->SetHandler(std::move(handler));
}

} // namespace quib
