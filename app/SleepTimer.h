#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace quib {

// What the sleep timer does when it runs out.
enum class SleepAction {
    StopPlayback, // stop with a volume ramp (the default)
    QuitPlayer,
    Suspend,  // the computer, through the login manager
    PowerOff, // the computer, through the login manager
};

// A request to the login manager, which asks the user's policy whether it may.
enum class PowerRequest { Suspend, PowerOff };

// The configuration's number of an action and back; unknown numbers give the default.
int SleepActionNumber(SleepAction action);
SleepAction SleepActionOf(int number);

// The sleep timer: off, running down a number of minutes, or waiting for the end of the
// playlist. The two computer actions give a notice first, which the user can cancel before
// it runs out. The clock is replaceable so that tests run it by hand. No window, no Qt.
class SleepTimer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::array<int, 6> kMinuteChoices{15, 30, 45, 60, 90, 120};
    static constexpr std::chrono::seconds kNotice{30};

    enum class Event {
        None,
        NoticeStarted, // a computer action comes after the notice
        Act,           // do the action now; the timer is off again
    };

    SleepTimer();
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    SleepAction Action() const { return action_; }
    void SetAction(SleepAction action) { action_ = action; }

    void StartMinutes(int minutes);
    void StartAtPlaylistEnd();
    // Turns the timer off, a running notice included.
    void Cancel();

    bool Running() const { return state_ != State::Off; }
    bool AtPlaylistEnd() const { return state_ == State::AtPlaylistEnd; }
    bool InNotice() const { return state_ == State::Notice; }
    // The minutes chosen, 0 for the end of the playlist or off.
    int Minutes() const { return minutes_; }
    // Time left until the action (or the end of the notice); nothing at the playlist's end
    // or off. Never negative.
    std::optional<std::chrono::seconds> Left() const;

    // Looks at the clock.
    Event Tick();
    // The playlist has played to its end.
    Event PlaylistEnded();

private:
    enum class State { Off, Minutes, AtPlaylistEnd, Notice };
    Event RunOut();

    Clock clock_;
    State state_ = State::Off;
    SleepAction action_ = SleepAction::StopPlayback;
    int minutes_ = 0;
    std::chrono::steady_clock::time_point deadline_{};
};

} // namespace quib
