#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace quibaudio {

// What a network stream reports while its decoder thread connects and reads:
// the status, the reason of a failure and the latest title the station sent.
// Written by the decoder thread, read by API calls.
class SourceState {
public:
    struct Report {
        uint32_t status = QUIB_NET_CONNECTING;
        std::string reason;
        uint32_t failure = 0; // QUIB_NETFAIL_* while failed
        std::string title;
        uint32_t titleSerial = 0; // grows with every new title
    };

    void SetStatus(uint32_t status, std::string reason = {}, uint32_t failure = 0) {
        std::lock_guard lock(mutex_);
        report_.status = status;
        report_.reason = std::move(reason);
        report_.failure = status == QUIB_NET_FAILED ? failure : 0;
    }
    void SetTitle(std::string title) {
        std::lock_guard lock(mutex_);
        if (title == report_.title)
            return;
        report_.title = std::move(title);
        ++report_.titleSerial;
    }
    Report Get() const {
        std::lock_guard lock(mutex_);
        return report_;
    }

private:
    mutable std::mutex mutex_;
    Report report_;
};

} // namespace quibaudio
