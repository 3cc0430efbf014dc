#pragma once

// A D-Bus daemon of a test's own, and a fake login manager on it: the tests never reach the
// machine's system bus.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed on at the spawn, so the daemon gets the environment of the test process.
extern char** environ;

namespace sessiontest {

// Starts dbus-daemon on a socket in a private folder and stops it (by its PID) when gone.
class PrivateBus {
public:
    PrivateBus() {
        // The process ID keeps test programs running side by side apart, and the counter does so
        // for several buses within one program.
        folder_ = std::filesystem::temp_directory_path() /
                  ("quib-bus-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(folder_);
        const std::string socket = (folder_ / "bus").string();
        std::ofstream(folder_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string config = "--config-file=" + (folder_ / "bus.conf").string();
        // The pointers lead into config, which must stay alive until the spawn. With --nofork the
        // daemon keeps the PID that the spawn returns, the one the destructor signals and waits
        // for.
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"),
                                   const_cast<char*>(config.c_str()), const_cast<char*>("--nofork"),
                                   nullptr};
        if (::posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv.data(), environ) != 0) {
            // Zero makes Running() false and keeps the destructor from signalling anything.
            pid_ = 0;
            return;
        }
        address_ = "unix:path=" + socket;
        // The daemon makes its socket some time after the spawn. This waits for it at most 200
        // times 10 ms, about two seconds.
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
            ::usleep(10000);
    }
    ~PrivateBus() {
        // The check matters, since kill with PID 0 would signal the test's whole process group.
        // Waiting afterwards reaps the child and lets it end before its folder is removed.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // With an error code the removal reports failure instead of throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would stop the same process and remove the same folder a second time.
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Running() const { return pid_ > 0 && !address_.empty(); }
    const std::string& Address() const { return address_; }

private:
    std::filesystem::path folder_;
    std::string address_;
    pid_t pid_ = 0;
    static inline int count_ = 0;
};

// org.freedesktop.login1 on a private bus: records every call and answers it, or refuses
// it as polkit would.
class FakeLogind : public QDBusVirtualObject {
public:
    struct Call {
        std::string interface;
        std::string member;
        QVariantList arguments;
    };

    // Qt looks connections up by name, so each fake takes a new one; a name in use would give back
    // the existing connection.
    explicit FakeLogind(const std::string& address)
        : name_(QStringLiteral("fake-logind-%1").arg(++count_))
        , bus_(QDBusConnection::connectToBus(QString::fromStdString(address), name_)) {
        // The service name is claimed last, so whoever sees it finds the object already in place.
        registered_ = bus_.isConnected() &&
                      bus_.registerVirtualObject("/org/freedesktop/login1", this) &&
                      bus_.registerService("org.freedesktop.login1");
    }
    ~FakeLogind() override {
        bus_.unregisterObject("/org/freedesktop/login1");
        QDBusConnection::disconnectFromBus(name_);
    }

    bool Registered() const { return registered_; }
    bool refuse = false;
    std::vector<Call> calls;

    QString introspect(const QString&) const override { return {}; }
    // The call is recorded before the reply goes out, so a test that has its answer also finds the
    // call in the list. Returning true tells Qt that the message was handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        calls.push_back({message.interface().toStdString(), message.member().toStdString(),
                         message.arguments()});
        connection.send(refuse ? message.createErrorReply(
                                     QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                     QStringLiteral("not allowed"))
                               : message.createReply());
        return true;
    }

private:
    // Must stay ahead of bus_, whose initializer uses it.
    QString name_;
    QDBusConnection bus_;
    bool registered_ = false;
    static inline int count_ = 0;
};

// Handles events until done() or five seconds have passed.
inline bool PumpUntil(const std::function<bool()>& done) {
    // Each turn handles events for up to 10 ms. The condition is asked once more at the end, so
    // the result tells whether it holds now and not whether time ran out.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace sessiontest
