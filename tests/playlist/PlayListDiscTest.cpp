// The add menu's "Диск" on the playlist window, over a CD image the test writes.
#include "playlist/PlayListWindow.h"
#include "skin/controls/SkinPopupMenu.h"
#include "tests/platform/audio/CdImage.h"
#include "tests/playlist/PlayListWindowSupport.h"

#include <gtest/gtest.h>

using namespace playlisttest;

// The first click uses a device path that cannot be opened and must give one message and no rows;
// the second uses the image. The message list is kept across both halves, so a size still at 1
// after the second click shows that a successful add reports nothing.
TEST(PlayListDisc, TheAddMenusDiscAppendsTheTracksOrSaysWhyNot) {
    std::unique_ptr<SharedState> state = NewState();
    FakeMainWindow host{*state};
    PlayListWindow window(*state, host);
    window.Timer1().SetEnabled(false);
    std::vector<std::string> messages;
    window.ShowMessage = [&](const std::string&, const std::string& text) {
        messages.push_back(text);
    };

    window.SetCdDevice("/nonexistent/cdrom");
    window.AddPopup().Item(3).Click();
    EXPECT_EQ(messages, std::vector<std::string>{"В приводе нет аудиодиска."});
    EXPECT_EQ(state->model.Count(), 0) << "nothing added";

    const quibtest::CdImage image;
    window.SetCdDevice(image.Cue());
    window.AddPopup().Item(3).Click();
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_EQ(state->model.Count(), 3);
    // Track numbers in the location start at 1 while rows start at 0, so row 0 ends in "/1" and
    // row 2 is titled as track 3.
    EXPECT_EQ(state->model.CurrentItem(0).FileName, "cdda://" + image.Cue() + "/1");
    EXPECT_EQ(state->model.CurrentItem(2).Title, "Дорожка 3");
    EXPECT_EQ(window.CurrentList()->Count(), 3) << "the list shows the rows";
}

TEST(PlayListDisc, WithoutANamedDriveTheOnlyOneIsReadAndOneOfSeveralIsAskedFor) {
    std::unique_ptr<SharedState> state = NewState();
    FakeMainWindow host{*state};
    PlayListWindow window(*state, host);
    window.Timer1().SetEnabled(false);
    const quibtest::CdImage image;
    std::vector<std::string> drives = {image.Cue()};
    // Captures drives by reference, so assigning to the vector later changes what the window finds
    // without setting the callback again.
    window.ListCdDrives = [&] { return drives; };
    std::vector<std::vector<std::string>> asked;
    // Empty stands for a cancelled choice; the second AddDisc below runs with it and must add
    // nothing.
    std::optional<std::string> answer;
    window.ChooseCdDrive = [&](const std::vector<std::string>& offered) {
        asked.push_back(offered);
        return answer;
    };

    window.AddDisc();
    EXPECT_TRUE(asked.empty()) << "one drive: no question";
    EXPECT_EQ(state->model.Count(), 3);

    drives = {"/nonexistent/cdrom", image.Cue()};
    window.AddDisc();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], drives);
    EXPECT_EQ(state->model.Count(), 3) << "cancelled: nothing added";

    answer = image.Cue();
    // The same disc is appended again after its earlier rows, 3 + 3 = 6, so tracks already listed
    // are not filtered out.
    window.AddDisc();
    EXPECT_EQ(state->model.Count(), 6);

    std::vector<std::string> messages;
    window.ShowMessage = [&](const std::string&, const std::string& text) {
        messages.push_back(text);
    };
    drives.clear();
    window.AddDisc();
    EXPECT_EQ(messages, std::vector<std::string>{"Привод компакт-дисков не найден."});
    EXPECT_EQ(state->model.Count(), 6);
}
