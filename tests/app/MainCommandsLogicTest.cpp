/*
 * Tests three pieces of the player's logic without a window: the mapping from a key press to a
 * command, the mute state laid over a master volume, and the sleep timer with its actions. Input
 * is built by hand: key events by two small helpers, the audio output by an in-memory fake, and
 * time by a clock that moves when a test advances it. The timer reports what happened as the
 * result of Tick or PlaylistEnded, so each step is an advance followed by a call and a check of
 * its event.
 */
#include "app/MutedVolume.h"
#include "app/PlayerKeys.h"
#include "app/SleepTimer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quib;

namespace {

// In the event, shift is the set of modifiers and shift.shift the Shift key itself.
ui::KeyEvent Letter(char letter, bool control = false, bool shift = false) {
    ui::KeyEvent e;
    e.key = ui::Key::Letter;
    e.letter = letter;
    e.shift.control = control;
    e.shift.shift = shift;
    return e;
}

ui::KeyEvent Named(ui::Key key, bool control = false) {
    ui::KeyEvent e;
    e.key = key;
    e.shift.control = control;
    return e;
}

TEST(PlayerKeysTest, EveryKeyHasItsCommandAndNoOtherKeyHasOne) {
    struct Case {
        ui::KeyEvent key;
        std::optional<PlayerCommand> command;
    };
    // The rows with nullopt show that modifiers must match exactly: O without Ctrl, Ctrl+M,
    // Shift+X and Ctrl+Space give no command, although O, M, X and Space appear in other rows with
    // one.
    const Case cases[] = {
        {Named(ui::Key::Space), PlayerCommand::PlayPause},
        {Letter('X'), PlayerCommand::Play},
        {Letter('C'), PlayerCommand::Pause},
        {Letter('V'), PlayerCommand::Stop},
        {Letter('Z'), PlayerCommand::Previous},
        {Letter('B'), PlayerCommand::Next},
        {Named(ui::Key::Left), PlayerCommand::SeekBack},
        {Named(ui::Key::Right), PlayerCommand::SeekForward},
        {Named(ui::Key::Up), PlayerCommand::VolumeUp},
        {Named(ui::Key::Down), PlayerCommand::VolumeDown},
        {Letter('M'), PlayerCommand::Mute},
        {Letter('O', true), PlayerCommand::OpenFiles},
        {Letter('O', true, true), PlayerCommand::OpenFolder},
        {Letter('I', true), PlayerCommand::FileInfo},
        {Named(ui::Key::F1), PlayerCommand::Help},
        {Letter('Q', true), PlayerCommand::Quit},
        {Letter('O'), std::nullopt},
        {Letter('Q'), std::nullopt},
        {Letter('M', true), std::nullopt},
        {Letter('X', false, true), std::nullopt},
        {Named(ui::Key::Space, true), std::nullopt},
        {Named(ui::Key::Enter), std::nullopt},
        {Named(ui::Key::Delete), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerCommandFor(c.key), c.command)
            << static_cast<int>(c.key.key) << " " << c.key.letter;
    ui::KeyEvent alt = Letter('M');
    alt.shift.alt = true;
    EXPECT_EQ(PlayerCommandFor(alt), std::nullopt);
    // Sixteen of the cases above yield a command while the table has 14 entries, so entries and
    // key presses are not paired one to one.
    EXPECT_EQ(PlayerKeyTable().size(), 14u);
}

// Holds the volume in a plain field. It starts at 0.6, neither silence nor full, so a restored
// level can be told from a reset to either end.
class FakeOutput : public BarAudio {
public:
    std::uint32_t CurrentChannel() const override { return 0; }
    void SetChannelPosition(std::uint32_t, std::uint64_t) override {}
    float MasterVolume() const override { return volume; }
    void SetMasterVolume(float v) override { volume = v; }
    float volume = 0.6f;
};

TEST(MutedVolumeTest, MutingKeepsTheLevelAndANewLevelUnmutes) {
    FakeOutput output;
    MutedVolume volume(output);
    int unmutedByLevel = 0;
    volume.OnUnmutedByLevel = [&] { ++unmutedByLevel; };
    volume.SetMuted(true);
    EXPECT_EQ(output.volume, 0.0f);
    EXPECT_EQ(volume.MasterVolume(), 0.6f) << "the level the user set";
    // The output already reads 0 here; taking the level from it again would replace the kept 0.6
    // with silence.
    volume.SetMuted(true);
    EXPECT_EQ(volume.MasterVolume(), 0.6f) << "muting twice keeps the first level";
    volume.SetMuted(false);
    EXPECT_EQ(output.volume, 0.6f);
    // The callback reports an unmute caused by a new level, not one asked for through
    // SetMuted(false).
    EXPECT_EQ(unmutedByLevel, 0);

    volume.SetMuted(true);
    volume.SetMasterVolume(0.3f);
    EXPECT_FALSE(volume.Muted());
    EXPECT_EQ(output.volume, 0.3f);
    EXPECT_EQ(unmutedByLevel, 1);
}

// The timer reads now_ through the clock set here, so nothing elapses between calls, and an
// advance has no effect until the next call to the timer.
class SleepTimerTest : public testing::Test {
protected:
    void SetUp() override {
        timer_.SetClock([this] { return now_; });
    }
    void Advance(std::chrono::seconds s) { now_ += s; }

    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
    SleepTimer timer_;
};

TEST_F(SleepTimerTest, MinutesRunDownToTheActionOnce) {
    timer_.StartMinutes(15);
    EXPECT_TRUE(timer_.Running());
    EXPECT_EQ(timer_.Left(), std::chrono::seconds(900));
    // 15 minutes are 900 s: at 899 s one second is left and nothing happens, at 900 s the action
    // is due. Act also ends the run, so a later Tick or playlist end must not fire it again.
    Advance(std::chrono::seconds(899));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::None);
    EXPECT_EQ(timer_.Left(), std::chrono::seconds(1));
    Advance(std::chrono::seconds(1));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::Act);
    EXPECT_FALSE(timer_.Running());
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::None);
    EXPECT_EQ(timer_.PlaylistEnded(), SleepTimer::Event::None);
}

TEST_F(SleepTimerTest, ComputerActionsGiveANoticeThatCanBeCancelled) {
    // Powering off puts a 30 s notice between the end of the countdown and the action; Left() then
    // counts the notice, not the 30 minutes chosen.
    timer_.SetAction(SleepAction::PowerOff);
    timer_.StartMinutes(30);
    Advance(std::chrono::minutes(30));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::NoticeStarted);
    EXPECT_TRUE(timer_.InNotice());
    EXPECT_EQ(timer_.Left(), std::chrono::seconds(30));
    Advance(std::chrono::seconds(29));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::None);
    timer_.Cancel();
    // 29 s and 5 s make 34 s since the notice began, past its 30 s, so None here shows that Cancel
    // took effect.
    Advance(std::chrono::seconds(5));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::None);
    EXPECT_FALSE(timer_.Running());

    // This mode has no end time: Left() is empty and Tick stays silent until PlaylistEnded starts
    // the same notice, after which the clock counts again.
    timer_.StartAtPlaylistEnd();
    EXPECT_EQ(timer_.Left(), std::nullopt);
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::None);
    EXPECT_EQ(timer_.PlaylistEnded(), SleepTimer::Event::NoticeStarted);
    Advance(std::chrono::seconds(30));
    EXPECT_EQ(timer_.Tick(), SleepTimer::Event::Act);
    EXPECT_EQ(timer_.Action(), SleepAction::PowerOff) << "the action stays chosen";
}

TEST(SleepActionTest, NumbersRoundTripAndUnknownOnesStopPlayback) {
    for (SleepAction a : {SleepAction::StopPlayback, SleepAction::QuitPlayer, SleepAction::Suspend,
                          SleepAction::PowerOff})
        EXPECT_EQ(SleepActionOf(SleepActionNumber(a)), a);
    // Numbers outside the known ones fall back to stopping playback, so a bad number cannot turn
    // into a power-off.
    EXPECT_EQ(SleepActionOf(-3), SleepAction::StopPlayback);
    EXPECT_EQ(SleepActionOf(99), SleepAction::StopPlayback);
}

} // namespace
