/*
 * Keeps the sleep timer as a small state machine that its caller drives through Tick and
 * PlaylistEnded. Both lead to RunOut, which either starts the notice or turns the timer off and
 * reports Act. The caller performs the action itself.
 */
#include "app/SleepTimer.h"

namespace quib {

namespace {

bool GivesNotice(SleepAction action) {
    return action == SleepAction::Suspend || action == SleepAction::PowerOff;
}

} // namespace

// The enumerators' order gives the stored numbers, so it must stay in step with the cases of
// SleepActionOf.
int SleepActionNumber(SleepAction action) {
    return static_cast<int>(action);
}

SleepAction SleepActionOf(int number) {
    switch (number) {
    case 1:
        return SleepAction::QuitPlayer;
    case 2:
        return SleepAction::Suspend;
    case 3:
        return SleepAction::PowerOff;
    default:
        return SleepAction::StopPlayback;
    }
}

SleepTimer::SleepTimer()
    : clock_([] { return std::chrono::steady_clock::now(); }) {}

void SleepTimer::StartMinutes(int minutes) {
    if (minutes <= 0) {
        Cancel();
        return;
    }
    state_ = State::Minutes;
    minutes_ = minutes;
    deadline_ = clock_() + std::chrono::minutes(minutes);
}

void SleepTimer::StartAtPlaylistEnd() {
    state_ = State::AtPlaylistEnd;
    minutes_ = 0;
}

void SleepTimer::Cancel() {
    state_ = State::Off;
    minutes_ = 0;
}

std::optional<std::chrono::seconds> SleepTimer::Left() const {
    if (state_ != State::Minutes && state_ != State::Notice)
        return std::nullopt;
    // Rounds up, so 29.2 seconds left reads as 30 and 0 appears only once the deadline is reached.
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline_ - clock_());
    return left.count() > 0 ? left : std::chrono::seconds(0);
}

// Reads action_ only now, so an action changed during the countdown still counts.
SleepTimer::Event SleepTimer::RunOut() {
    if (GivesNotice(action_)) {
        state_ = State::Notice;
        // Counted from now, not from the old deadline, so a late Tick still leaves the full
        // notice.
        deadline_ = clock_() + kNotice;
        return Event::NoticeStarted;
    }
    Cancel();
    return Event::Act;
}

SleepTimer::Event SleepTimer::Tick() {
    if (state_ != State::Minutes && state_ != State::Notice)
        return Event::None;
    if (clock_() < deadline_)
        return Event::None;
    if (state_ == State::Notice) {
        // Leaves action_ alone, so the caller can still read Action() after Act.
        Cancel();
        return Event::Act;
    }
    return RunOut();
}

SleepTimer::Event SleepTimer::PlaylistEnded() {
    return state_ == State::AtPlaylistEnd ? RunOut() : Event::None;
}

} // namespace quib
