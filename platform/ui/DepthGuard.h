#pragma once

namespace ui {

// Counts how deep a piece of code is nested inside itself (a message pump that lets a
// handler pump again, an event handler that sends another event): one up while it lives.
class DepthGuard {
public:
    explicit DepthGuard(int& depth)
        : depth_(depth) {
        ++depth_;
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace ui
