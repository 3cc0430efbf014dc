/*
 * Carries a signal out of its handler into the event loop through a non-blocking pipe. NoteSignal
 * writes one byte to the end published in signalPipe; the notifier on the other end then runs
 * Drain, which empties the pipe and calls the owner's function. The constructor makes the pipe
 * ready before it installs the signal actions, and the destructor takes these back first.
 */
#include "platform/ui/SignalWatch.h"

#include "platform/os/UniqueFd.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ui {

namespace {

// The pipe's writing end for the signal handler; -1 while no watch exists.
std::atomic<int> signalPipe{-1};

void NoteSignal(int) {
    // A signal can interrupt code between a failed call and its look at errno, and write may
    // change errno, so the old value is put back at the end.
    const int saved = errno;
    const int fd = signalPipe.load();
    const char byte = 1;
    if (fd >= 0) {
        // A full pipe already holds a wake-up: a write that fails loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

class SignalWatch::Impl {
public:
    Impl(std::initializer_list<int> numbers, std::function<void()> handler)
        : handler_(std::move(handler))
        , numbers_(numbers) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::system_error(errno, std::generic_category(), "signal pipe");
        read_.Reset(fds[0]);
        write_.Reset(fds[1]);
        notifier_ = std::make_unique<QSocketNotifier>(read_.Get(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
        signalPipe.store(write_.Get());
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int signal : numbers_)
            sigaction(signal, &action, nullptr);
    }

    ~Impl() {
        for (int signal : numbers_)
            std::signal(signal, SIG_DFL);
        signalPipe.store(-1);
    }

private:
    // Several signals before the loop got here are one call.
    void Drain() {
        // Reading ends when the empty pipe returns -1; a blocking one would hang the UI thread
        // here. Emptying it before the call means that a signal arriving meanwhile brings another
        // call.
        char bytes[64];
        while (::read(read_.Get(), bytes, sizeof bytes) > 0) {
        }
        if (handler_)
            handler_();
    }

    std::function<void()> handler_;
    std::vector<int> numbers_;
    os::UniqueFd read_;
    os::UniqueFd write_;
    // Declared last so that it is destroyed first, while the descriptor it watches is still open.
    std::unique_ptr<QSocketNotifier> notifier_;
};

SignalWatch::SignalWatch(std::initializer_list<int> numbers, std::function<void()> handler)
    : impl_(std::make_unique<Impl>(numbers, std::move(handler))) {}

SignalWatch::~SignalWatch() = default;

} // namespace ui
