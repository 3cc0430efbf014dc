#pragma once

#include <functional>
#include <memory>
#include <string>

namespace session {

enum class PowerCall { Suspend, PowerOff };

// The login manager's power calls: org.freedesktop.login1.Manager.Suspend or PowerOff on
// the system bus (or another bus, for tests), with interactive = true so that the user's
// policy (polkit) decides and may ask. The call does not block: done runs on the UI thread
// with the outcome when the reply arrives. UI thread only; needs the Qt application.
class Logind {
public:
    // An empty address means the system bus.
    explicit Logind(std::string busAddress = {});
    ~Logind();
    Logind(const Logind&) = delete;
    Logind& operator=(const Logind&) = delete;

    // ok false: error names what the bus or the manager answered.
    using Done = std::function<void(bool ok, const std::string& error)>;
    void Request(PowerCall call, Done done = {});

private:
    class Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace session
