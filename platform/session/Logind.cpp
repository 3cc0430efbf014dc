/*
 * Sends power calls to the login manager over D-Bus and passes each outcome to a callback. A
 * Logind opens its own named bus connection when constructed and closes it when destroyed. Request
 * either reports a missing connection at once or queues the call, and a watcher object then waits
 * for the reply and deletes itself.
 */
#include "platform/session/Logind.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <atomic>

namespace session {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kInterface = "org.freedesktop.login1.Manager";

// Qt looks connections up by name and would hand back an existing one for a repeated name, so each
// gets its own: quib-logind-1, then quib-logind-2.
QString UniqueConnectionName() {
    static std::atomic<int> count{0};
    return QStringLiteral("quib-logind-%1").arg(++count);
}

} // namespace

class Logind::Connection {
public:
    explicit Connection(const std::string& address)
        : name_(UniqueConnectionName())
        , bus_(address.empty()
                   ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)
                   : QDBusConnection::connectToBus(QString::fromStdString(address), name_)) {}
    ~Connection() { QDBusConnection::disconnectFromBus(name_); }

    QDBusConnection& Bus() { return bus_; }

private:
    QString name_;
    QDBusConnection bus_;
};

Logind::Logind(std::string busAddress)
    : connection_(std::make_unique<Connection>(busAddress)) {}

Logind::~Logind() = default;

void Logind::Request(PowerCall call, Done done) {
    QDBusConnection& bus = connection_->Bus();
    // Here done runs before Request returns, not later from the event loop.
    if (!bus.isConnected()) {
        if (done)
            done(false, "no bus: " + bus.lastError().message().toStdString());
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, call == PowerCall::PowerOff ? "PowerOff" : "Suspend");
    message << true; // interactive: polkit may ask the user
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (done)
                             done(!reply.isError(), reply.error().message().toStdString());
                         // Deferred because the watcher is still emitting finished at this point.
                         finished->deleteLater();
                     });
}

} // namespace session
