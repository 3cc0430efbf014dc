#include "app/SingleInstance.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/os/UniqueFd.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quib {

namespace {

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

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

class LockFile {
public:
    explicit LockFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (!fd_.IsOpen())
            throw InstanceError(Reason("single instance: cannot open the lock " + path));
        while (::flock(fd_.Get(), LOCK_EX) != 0)
            if (errno != EINTR)
                throw InstanceError(Reason("single instance: cannot lock " + path));
    }

private:
    os::UniqueFd fd_;
};

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string PrivateTmpFolder() {
    const uid_t uid = ::geteuid();
    const std::string folder = "/tmp/quib-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw InstanceError(Reason("single instance: cannot make " + folder));
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        throw InstanceError(Reason("single instance: cannot look at " + folder));
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0)
        throw InstanceError("single instance: " + folder +
                            " is not a folder private to this user; not using it");
    return folder;
}

} // namespace

std::string ForwardedText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

std::string ForwardedPath(std::string_view text) {
    return text.empty() ? std::string{} : std::string(text.substr(1));
}

std::vector<std::string> ArgumentsToForward(std::vector<std::string> arguments,
                                            const std::string& workingFolder) {
    if (arguments.empty() || arguments.front().empty() || arguments.front().front() == '/')
        return arguments;
    std::string folder = workingFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    arguments.front() = folder + arguments.front();
    return arguments;
}

bool PeerIsUser(int socketFd, uid_t self) {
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
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        folder = runtime;
    else
        folder = PrivateTmpFolder();
    if (folder.back() != '/')
        folder += '/';
    return folder + "quib-player.socket";
}

InstanceProbe::InstanceProbe(std::string socketPath)
    : socketPath_(std::move(socketPath)) {
    const sockaddr_un address = AddressOf(socketPath_);
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);
    LockFile lock(socketPath_ + ".lock");

    os::UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!client.IsOpen())
        throw InstanceError(Reason("single instance: cannot make a socket"));
    if (::connect(client.Get(), raw, sizeof address) == 0) {
        if (!PeerIsUser(client.Get(), ::geteuid()))
            throw InstanceError("single instance: " + socketPath_ +
                                " is served by another user; not using it");
        connectedFd_ = std::move(client);
        return;
    }
    const int connectError = errno;
    client.Reset();
    if (connectError != ECONNREFUSED && connectError != ENOENT) {
        errno = connectError;
        throw InstanceError(Reason("single instance: cannot reach " + socketPath_));
    }

    // Nobody listens: the file, if any, is left from an instance that ended without
    // removing it.
    if (::unlink(socketPath_.c_str()) != 0 && errno != ENOENT)
        throw InstanceError(Reason("single instance: cannot remove the stale " + socketPath_));
    listeningFd_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listeningFd_.IsOpen())
        throw InstanceError(Reason("single instance: cannot make a socket"));
    if (::bind(listeningFd_.Get(), raw, sizeof address) != 0 ||
        ::listen(listeningFd_.Get(), 16) != 0) {
        const int bindError = errno;
        listeningFd_.Reset();
        errno = bindError;
        throw InstanceError(Reason("single instance: cannot listen on " + socketPath_));
    }
}

bool InstanceProbe::Forward(std::string_view text, std::string& problem, int timeoutMs) {
    if (text.size() > kMaxForwardedBytes) {
        problem = "the command line has " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxForwardedBytes) + " the running player takes";
        return false;
    }
    std::uint8_t header[4];
    bytes::PutLe32(header, static_cast<std::uint32_t>(text.size()));
    if (!SendAll(connectedFd_.Get(), reinterpret_cast<const char*>(header), sizeof header) ||
        !SendAll(connectedFd_.Get(), text.data(), text.size())) {
        problem = Reason("cannot send the command line to the running player");
        return false;
    }
    pollfd wait{connectedFd_.Get(), POLLIN, 0};
    int ready;
    while ((ready = ::poll(&wait, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready == 0) {
        problem = "the running player did not answer within " + std::to_string(timeoutMs) + " ms";
        return false;
    }
    char answer = 1;
    ssize_t n;
    while ((n = ::recv(connectedFd_.Get(), &answer, 1, 0)) < 0 && errno == EINTR) {
    }
    if (n != 1 || answer != 0) {
        problem = "the running player closed the connection without handling the command line";
        return false;
    }
    return true;
}

int InstanceProbe::TakeListeningSocket() {
    return listeningFd_.Release();
}

class InstanceServer::Impl {
public:
    Impl(int listeningFd, std::string socketPath, int stallTimeoutMs)
        : socketPath_(std::move(socketPath))
        , stallTimeoutMs_(stallTimeoutMs) {
        struct stat st {};
        if (::stat(socketPath_.c_str(), &st) == 0)
            socketInode_ = st.st_ino;
        if (!server_.listen(listeningFd)) {
            ::close(listeningFd);
            throw InstanceError("single instance: cannot serve " + socketPath_ + ": " +
                                server_.errorString().toStdString());
        }
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { AcceptPending(); });
    }

    ~Impl() {
        server_.close();
        // Only the file this instance bound: another instance may have taken over.
        struct stat st {};
        if (socketInode_ && ::stat(socketPath_.c_str(), &st) == 0 && st.st_ino == socketInode_)
            ::unlink(socketPath_.c_str());
    }

    void SetHandler(Handler handler) {
        handler_ = std::move(handler);
        std::vector<QPointer<QLocalSocket>> waiting;
        for (auto& [socket, pending] : pending_)
            if (pending.complete)
                waiting.emplace_back(socket);
        for (const QPointer<QLocalSocket>& socket : waiting)
            if (socket)
                TryHandle(socket);
    }

private:
    struct Pending {
        QByteArray bytes;
        bool complete = false;
        bool handling = false;
    };

    void AcceptPending() {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            if (!PeerIsUser(static_cast<int>(socket->socketDescriptor()), ::geteuid())) {
                std::fprintf(stderr, "Quib: refused a connection from another user on %s\n",
                             socketPath_.c_str());
                socket->abort();
                socket->deleteLater();
                continue;
            }
            pending_[socket] = {};
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { Read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, [this, socket] {
                pending_.erase(socket);
                socket->deleteLater();
            });
            QTimer::singleShot(stallTimeoutMs_, socket, [this, socket] {
                const auto it = pending_.find(socket);
                if (it != pending_.end() && !it->second.complete)
                    socket->abort();
            });
            Read(socket);
        }
    }

    void Read(QLocalSocket* socket) {
        const auto it = pending_.find(socket);
        if (it == pending_.end() || it->second.complete)
            return;
        Pending& p = it->second;
        p.bytes += socket->readAll();
        if (p.bytes.size() < 4)
            return;
        const auto* b = reinterpret_cast<const unsigned char*>(p.bytes.constData());
        const std::uint32_t size = bytes::Le32(b);
        if (size > kMaxForwardedBytes) {
            std::fprintf(stderr, "Quib: dropped a hand-over of %u bytes (at most %zu)\n", size,
                         kMaxForwardedBytes);
            socket->abort();
            return;
        }
        if (static_cast<std::size_t>(p.bytes.size()) < 4 + std::size_t{size})
            return;
        p.bytes = p.bytes.mid(4, static_cast<qsizetype>(size));
        p.complete = true;
        TryHandle(socket);
    }

    void TryHandle(QPointer<QLocalSocket> socket) {
        const auto it = pending_.find(socket.data());
        if (it == pending_.end() || !it->second.complete || it->second.handling || !handler_)
            return;
        it->second.handling = true;
        const std::string text = it->second.bytes.toStdString();
        const Handler handler = handler_;
        handler(text);
        if (!socket || !pending_.count(socket.data()))
            return;
        socket->write("\0", 1);
        socket->flush();
        socket->disconnectFromServer();
    }

    std::string socketPath_;
    int stallTimeoutMs_;
    ino_t socketInode_ = 0;
    QLocalServer server_;
    Handler handler_;
    std::map<QLocalSocket*, Pending> pending_;
};

InstanceServer::InstanceServer(int listeningFd, std::string socketPath, int stallTimeoutMs)
    : impl_(std::make_unique<Impl>(listeningFd, std::move(socketPath), stallTimeoutMs)) {}

InstanceServer::~InstanceServer() = default;

void InstanceServer::SetHandler(Handler handler) {
    impl_->SetHandler(std::move(handler));
}

} // namespace quib
