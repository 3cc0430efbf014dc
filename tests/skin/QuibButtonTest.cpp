/*
 * Drives a skin button with simulated mouse input and timers and reads back which frame of its
 * strip it shows. A strip holds two equal halves, the pairs: with six frames, 0 and 1 are normal
 * and hover of the first pair, 3 and 4 of the second; with four frames they are 0, 1 and 2, 3.
 * Fades let timers run while they last, which the later tests use to act in the middle of one. The
 * minimum fade is shared by the buttons, so the fixture sets it to zero and the fade tests raise
 * it.
 */
#include "skin/controls/SkinButton.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quib;
using namespace quibtest;

namespace {

// Frame i of a strip is filled with FrameColour(i); the columns past the last whole frame
// are white.
gfx::Pixel FrameColour(int i) {
    // Frame 0 gets 0x102030 and frame 7 gets 0x810180. Carries between the bytes do not matter as
    // long as the eight values differ from one another and from white.
    return 0x102030 * (i + 1);
}

gfx::Bitmap Strip(int width, int height, int frames) {
    gfx::Bitmap strip(width, height, 0xFFFFFF);
    // The division drops the remainder: 100 columns and 6 frames give 16 per frame, so columns 96
    // to 99 stay white and would betray a wrong cut.
    const int w = width / frames;
    for (int i = 0; i < frames; ++i)
        for (int y = 0; y < height; ++y)
            for (int x = i * w; x < (i + 1) * w; ++x)
                strip.Set(x, y, FrameColour(i));
    return strip;
}

// Which frame the button shows, or -1 for anything else (a blend, a mixture).
int ShownFrame(const SkinButton& b) {
    const gfx::Bitmap& p = b.Picture();
    // Without this check an empty picture could equal an empty solid bitmap and pass for frame 0.
    if (p.Empty())
        return -1;
    // Strips use up to six colours; 6 and 7 are left for the pressed pictures.
    for (int i = 0; i < 8; ++i)
        if (p == gfx::Bitmap(p.Width(), p.Height(), FrameColour(i)))
            return i;
    return -1;
}

class QuibButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The setting outlives a test, and some tests leave it at 100 ms.
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
        window = ShownWindow();
        MoveTo(*window, 290, 190); // the pointer starts over none of the buttons
    }

    SkinButton& Button(int frames, int left = 10) {
        // The frame count is part of the name, so a test can place "strip4_pressed.bmp" next to
        // "strip4.bmp". Frames are 16 by 12 pixels.
        const std::string file =
            dir.Write("strip" + std::to_string(frames) + ".bmp", Strip(frames * 16, 12, frames));
        auto* b = new SkinButton(window.get(), file);
        b->SetFrameCount(frames);
        b->SetPosition(left, 10);
        return *b;
    }

    TempDir dir;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(QuibButtonTest, FrameCountSizesTheButtonAndShowsFrameZero) {
    struct Case {
        int stripWidth, frames, frameWidth;
    } const cases[] = {{128, 4, 32}, {100, 6, 16}};
    for (const Case& c : cases) {
        auto* b =
            new SkinButton(window.get(), dir.Write("s.bmp", Strip(c.stripWidth, 9, c.frames)));
        // Set beforehand so that the last check shows SetFrameCount clearing it, not just a
        // default value.
        b->secondPair = true;
        b->SetFrameCount(c.frames);
        EXPECT_EQ(b->Width(), c.frameWidth);
        EXPECT_EQ(b->Height(), 9);
        EXPECT_EQ(b->Picture().Width(), c.frameWidth);
        EXPECT_EQ(ShownFrame(*b), 0);
        EXPECT_FALSE(b->secondPair);
    }
}

TEST_F(QuibButtonTest, EnterFadesToTheHoverFrameAndLeaveBackToTheNormalOfThePair) {
    for (const bool toggled : {false, true}) {
        SkinButton& b = Button(6);
        SkinButton& elsewhere = Button(4, 200);
        // This writes the state without a fade. The enter that follows reads it and picks 6 / 2 +
        // 1 = 4, and the leave picks 6 / 2 = 3.
        b.secondPair = toggled;
        MoveTo(b, 5, 5);
        EXPECT_EQ(ShownFrame(b), toggled ? 4 : 1);
        MoveTo(elsewhere, 5, 5);
        EXPECT_EQ(ShownFrame(b), toggled ? 3 : 0);
        EXPECT_EQ(ShownFrame(elsewhere), 1);
        // The next round puts new buttons on the same spots, so the pointer has to be elsewhere
        // for its move to count as an enter.
        MoveTo(*window, 150, 190);
    }
}

TEST_F(QuibButtonTest, ASwitchFlipsBetweenItsPairsAfterTheHandlerRan) {
    SkinButton& b = Button(6);
    std::vector<bool> seenByHandler;
    // Records the state as the handler finds it: false on the first click and true on the second,
    // which shows that the flip comes after the handler.
    b.OnClick = [&](ui::Control&) { seenByHandler.push_back(b.secondPair); };
    MoveTo(b, 5, 5);
    Click(b, 5, 5);
    EXPECT_EQ(ShownFrame(b), 4);
    EXPECT_TRUE(b.secondPair);
    Click(b, 5, 5);
    EXPECT_EQ(ShownFrame(b), 1);
    EXPECT_FALSE(b.secondPair);
    EXPECT_EQ(seenByHandler, (std::vector<bool>{false, true}));
    MoveTo(*window, 150, 190);
    EXPECT_EQ(ShownFrame(b), 0);
}

// The pressed pictures hold frames 6 and 7 of the test colours: pressed in the first pair and
// in the second.
TEST_F(QuibButtonTest, ThePressedLookShowsFromPressToReleaseWhenTheSkinHasOne) {
    gfx::Bitmap pressed(32, 12, FrameColour(6));
    for (int y = 0; y < 12; ++y)
        for (int x = 16; x < 32; ++x)
            pressed.Set(x, y, FrameColour(7));
    // The pressed picture has to exist before the button is set up, because the button looks for
    // it then.
    dir.Write("strip4_pressed.bmp", pressed);
    SkinButton& b = Button(4);
    ASSERT_TRUE(b.HasPressedLook());
    MoveTo(b, 5, 5);
    Press(b, 5, 5);
    EXPECT_EQ(ShownFrame(b), 6);
    Release(b, 5, 5); // a click: the second pair's hover frame
    EXPECT_EQ(ShownFrame(b), 3);
    Press(b, 5, 5);
    EXPECT_EQ(ShownFrame(b), 7);
    Release(b, 40, 5); // away from the button: no click, the pair's normal frame
    EXPECT_EQ(ShownFrame(b), 2);
    EXPECT_TRUE(b.secondPair);
}

TEST_F(QuibButtonTest, WithoutAPressedPictureAPressShowsWhatItShowedBefore) {
    // This button is set up before a pressed picture exists and the next one after, so both an
    // absent and an unusable picture are covered. Two 16-pixel frames would need 32 columns, not
    // 10.
    SkinButton& b = Button(6);
    dir.Write("strip6_pressed.bmp", gfx::Bitmap(10, 12, FrameColour(7))); // not two frames
    SkinButton& odd = Button(6, 40);
    for (SkinButton* button : {&b, &odd}) {
        EXPECT_FALSE(button->HasPressedLook());
        MoveTo(*button, 5, 5);
        Press(*button, 5, 5);
        EXPECT_EQ(ShownFrame(*button), 1);
        Release(*button, 5, 5);
        EXPECT_EQ(ShownFrame(*button), 4);
    }
}

TEST_F(QuibButtonTest, APushButtonWhoseHandlerSetsToggledStaysInItsFirstPair) {
    SkinButton& b = Button(4);
    int clicks = 0;
    b.OnClick = [&](ui::Control&) {
        ++clicks;
        // The flip after the handler turns this true back into false, so a click ends on hover
        // frame 1 instead of 3.
        b.secondPair = true;
    };
    MoveTo(b, 5, 5);
    for (int i = 0; i < 2; ++i) {
        Click(b, 5, 5);
        EXPECT_EQ(ShownFrame(b), 1);
        EXPECT_FALSE(b.secondPair);
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(QuibButtonTest, AMissingStripGivesAnEmptyButtonThatStillClicks) {
    auto* b = new SkinButton(window.get(), dir.File("missing.bmp"));
    b->SetFrameCount(4);
    EXPECT_EQ(b->Width(), 0);
    EXPECT_TRUE(b->Picture().Empty());
    int clicks = 0;
    b->OnClick = [&](ui::Control&) { ++clicks; };
    // A button of width 0 offers no point to press, so the click is raised directly.
    b->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(QuibButtonTest, TheFadeShowsBlendsThatMoveTowardsTheTargetAndEndsOnIt) {
    SkinButton& b = Button(4);
    const gfx::Bitmap from(16, 12, 0x000000), to(16, 12, 0xF0F0F0);
    std::vector<gfx::Pixel> seen;
    // Ticks while FadeFrames is still running and samples one pixel of the blend.
    ui::Timer sampler(1, [&](ui::Timer&) { seen.push_back(b.Picture().At(3, 3)); });
    SkinButton::SetMinimumFade(std::chrono::milliseconds(100));
    b.FadeFrames(from, to);
    sampler.SetEnabled(false);
    EXPECT_EQ(b.Picture(), to);
    ASSERT_GE(seen.size(), 3u);
    // Black to grey must not step backwards, so the low byte may stay equal or rise. The check
    // after the loop rules out a picture that stood still.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i - 1] & 0xFF, seen[i] & 0xFF);
        EXPECT_EQ(seen[i] & 0xFF, (seen[i] >> 8) & 0xFF) << "all three bytes blend alike";
    }
    EXPECT_GT(seen.back() & 0xFF, seen.front() & 0xFF);
}

TEST_F(QuibButtonTest, EnterAndLeaveWaitForARunningFadeInsteadOfNesting) {
    SkinButton& a = Button(4);
    SkinButton& b = Button(4, 200);
    std::vector<std::string> log;
    a.OnMouseEnter = [&](ui::Control&) { log.push_back("enter a"); }; // after a's fade
    a.OnMouseLeave = [&](ui::Control&) { log.push_back("leave a"); };
    b.OnMouseEnter = [&](ui::Control&) { log.push_back("enter b"); };
    bool moved = false;
    // Moves the pointer on to b while a is still fading. It switches itself off first so that the
    // move is made once.
    ui::Timer mover(1, [&](ui::Timer& t) {
        if (moved)
            return;
        moved = true;
        t.SetEnabled(false);
        QTest::mouseMove(W(b), QPoint(5, 5)); // runs inside a's fade
    });
    mover.SetEnabled(false);
    SkinButton::SetMinimumFade(std::chrono::milliseconds(100));
    QTest::mouseMove(W(a), QPoint(5, 5));
    App().ProcessMessages();
    // Started just before the idle step that runs the enter fade of a, so that it ticks inside
    // that fade.
    mover.SetEnabled(true);
    App().RunIdleStep();
    ASSERT_TRUE(moved);
    App().RunIdleStep();
    // Nested handling would have logged "leave a" before "enter a", since a reports its enter
    // after its fade.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter b"}));
    EXPECT_EQ(ShownFrame(a), 0);
    EXPECT_EQ(ShownFrame(b), 1);
}

// A switch set elsewhere while the pointer's fade runs (the volume bar ends the mute while the
// mute button still fades out) ends on the frame of its new state.
TEST_F(QuibButtonTest, ASwitchSetDuringAnEnterOrLeaveFadeEndsOnItsNewPair) {
    struct Case {
        bool leaving;
        int expected; // normal or hover frame of the first pair
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SkinButton& b = Button(6);
        SkinButton& elsewhere = Button(4, 200);
        b.ShowToggled(true);
        if (c.leaving)
            MoveTo(b, 5, 5);
        bool set = false;
        // Created after the unfaded move above, so its first tick falls into the 100 ms fade
        // below. That fade is heading for frame 3 on leaving or 4 on entering, and the switch has
        // to redirect it to 0 or 1.
        ui::Timer setter(1, [&](ui::Timer& t) {
            t.SetEnabled(false);
            set = true;
            b.ShowToggled(false);
        });
        SkinButton::SetMinimumFade(std::chrono::milliseconds(100));
        if (c.leaving)
            MoveTo(elsewhere, 5, 5);
        else
            MoveTo(b, 5, 5);
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
        ASSERT_TRUE(set) << "the switch was set inside the fade";
        EXPECT_EQ(ShownFrame(b), c.expected) << (c.leaving ? "leave" : "enter");
        EXPECT_FALSE(b.secondPair);
        MoveTo(*window, 150, 190);
    }
}

TEST_F(QuibButtonTest, AButtonDestroyedByAHandlerDuringItsFadeIsLeftAlone) {
    // A handler that runs inside the fade destroys the button; the fade must not touch it.
    SkinButton& a = Button(4);
    ui::Timer killer(1, [&](ui::Timer& t) {
        t.SetEnabled(false);
        delete &a;
    });
    SkinButton::SetMinimumFade(std::chrono::milliseconds(100));
    a.FadeFrames(gfx::Bitmap(16, 12, 0x0000FF), gfx::Bitmap(16, 12, 0xFFFFFF));
    ASSERT_FALSE(killer.Enabled()) << "the handler ran inside the fade";
    for (const ui::Control* child : window->Children())
        EXPECT_NE(child, static_cast<const ui::Control*>(&a));
    // Where the button stood the window shows its own face, as everywhere else, with no
    // frame of the fade left behind.
    const QImage shown = W(*window)->grab().toImage();
    const QRgb plain = shown.pixel(200, 150);
    // The button covered columns 10 to 25 and rows 10 to 21; the reference pixel at 200, 150 lies
    // well outside it.
    for (int y = 10; y < 22; ++y)
        for (int x = 10; x < 26; ++x)
            ASSERT_EQ(shown.pixel(x, y), plain) << x << "," << y;
}
