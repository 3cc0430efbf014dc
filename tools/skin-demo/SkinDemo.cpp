// quib-skin-demo: the main window's buttons, bars, info bar and menu, and a tab strip with
// lists and the skinned scroll bar, on the pictures in the program folder's skin folder.
// Nothing plays: the seek bar runs through a pretend track and the volume is only printed.

#include "platform/gfx/KeyShape.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtPlatform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinInfoBar.h"
#include "skin/controls/SkinListBox.h"
#include "skin/controls/SkinMenu.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/controls/SkinTabs.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace quib;

namespace {

// Shows two windows of skinned controls driven by pretend data. DemoMain wires buttons, bars and a
// menu to DemoAudio, which holds only a byte position and a volume; a timer advances the position
// and copies it to the seek bar, and a seek writes it back. DemoLists joins tabs, list boxes and a
// scroll bar, and SyncScrollBar copies the current list's scroll state to the bar. main creates
// the application and the shared menu painter before both windows, so the windows are destroyed
// before them.
class DemoAudio : public BarAudio {
public:
    std::uint32_t CurrentChannel() const override { return 1; }
    void SetChannelPosition(std::uint32_t, std::uint64_t bytes) override {
        std::printf("seek to byte %llu\n", static_cast<unsigned long long>(bytes));
        // The status timer goes on from this value; positions up to kTrackBytes, 5,292,000, fit an
        // int.
        position = static_cast<int>(bytes);
    }
    float MasterVolume() const override { return volume; }
    void SetMasterVolume(float v) override {
        volume = v;
        std::printf("volume %.2f\n", v);
    }

    int position = 0;
    float volume = 0.6f;
};

constexpr int kTrackBytes = 30 * 176400; // thirty seconds of CD audio

// `name` is what ButtonClick compares to choose an action, so a renamed button loses its action;
// `frames` also matters there.
SkinButton* AddButton(ui::Control* parent, const char* name, const char* file, int frames, int left,
                      int top) {
    auto* button = new SkinButton(parent, SkinPath(file));
    button->SetFrameCount(frames);
    button->SetPosition(left, top);
    button->SetName(name);
    return button;
}

// The main window's face with most of its controls at their places.
class DemoMain : public ui::Window {
public:
    explicit DemoMain(SkinMenu& painter) {
        SetCaption("quib-skin-demo");
        SetClientSize(291, 135);
        auto* face = new SkinPanel(this);
        face->SetPicture(LoadBitmapOrEmpty(SkinPath("main.bmp")));
        if (face->Picture().Empty())
            face->SetPicture(gfx::Bitmap(291, 135, 0x404850));
        else // the face's top-left pixel is the key colour that cuts the window's outline
            SetShape(gfx::KeyShape::Of(face->Picture(), gfx::ToColor(face->Picture().At(0, 0))));
        face->SetSize(291, 135);
        face->OnMouseDown = [this](ui::Control&, const ui::MouseEvent& e) {
            grab_ = e.pos;
            dragging_ = true;
        };
        face->OnMouseMove = [this](ui::Control&, const ui::MouseEvent&) {
            if (dragging_) {
                // Uses the cursor's screen position, because the event's own is relative to the
                // window being moved. Grabbed at (20, 10) with the cursor now at (500, 300), the
                // window goes to (480, 290).
                const gfx::Point c = ui::CursorPos();
                SetPosition(c.x - grab_.x, c.y - grab_.y);
            }
        };
        face->OnMouseUp = [this](ui::Control&, const ui::MouseEvent&) { dragging_ = false; };

        info_ = new SkinInfoBar(this);
        info_->SetPosition(9, 23);
        const gfx::Bitmap infoPicture = LoadBitmapOrEmpty(SkinPath("Infobar_skin.bmp"));
        info_->SetBackground(infoPicture);
        info_->SetSize(infoPicture.Width(), infoPicture.Height());
        info_->SetText("Демо - Quib skinned controls - drag me");
        // Counts code points, not bytes, as the Cyrillic letters take two bytes each in UTF-8. The
        // 38 characters here give -(7 * 38 + 40) = -306.
        info_->SetPosition2(-(7 * CountCodePoints(info_->Text()) + 40));

        AddButton(this, "CloseBtn", "close.bmp", 4, 269, 5);
        AddButton(this, "MenuBtn", "MENUBTN_skin.bmp", 4, 7, 5);
        AddButton(this, "PlayBtn", "PlayPauseBtn_skin.bmp", 4, 125, 83);
        AddButton(this, "PrevBtn", "PREVBTN_skin.bmp", 4, 106, 83);
        AddButton(this, "NextBtn", "NEXTBTN_skin.bmp", 4, 170, 83);
        AddButton(this, "StopBtn", "STOPBTN_skin.bmp", 4, 90, 83);
        AddButton(this, "OpenBtn", "OPENBTN_skin.bmp", 4, 190, 84);
        AddButton(this, "RepeatBtn", "Repeat__skin.bmp", 6, 12, 53);
        AddButton(this, "ShuffleBtn", "SHUFFLE_skin.bmp", 6, 32, 53);
        AddButton(this, "MuteBtn", "MUTEBTN_skin.bmp", 6, 5, 82);
        // Runs after all the buttons are added, since a button created later would get no handler.
        // The cast skips the face and the info bar.
        for (ui::Control* child : Children())
            if (auto* button = dynamic_cast<SkinButton*>(child))
                button->OnClick = [this](ui::Control& sender) { ButtonClick(sender); };

        volume_ = new SkinVolumeBar(this, SkinPath("Volumebar_skin.bmp"),
                                    SkinPath("Volumebar_sel.bmp"), audio_);
        volume_->SetPosition(7, 96);
        seek_ = new SkinSeekBar(this, SkinPath("SeekBar_skin.bmp"), SkinPath("SeekBar_sel.bmp"),
                                audio_);
        seek_->SetPosition(9, 74);
        seek_->SetMax(kTrackBytes);

        menu_.Add("О программе");
        menu_.Add("-");
        menu_.Add("Открыть файлы");
        menu_.Add("Настройки");
        menu_.Add("-");
        menu_.Add("Выход").OnClick = [this](ui::MenuItem&) { Close(); };
        painter.Attach(&menu_, nullptr);
        face->SetContextMenu(&menu_);

        // One step every 20 ms is about 50 steps a second. Both timers come last because their
        // callbacks use info_ and seek_ unchecked.
        scroll_ = std::make_unique<ui::Timer>(
            20, [this](ui::Timer&) { info_->SetPosition(info_->Position() + 1); });
        // 17640 bytes is a tenth of a second of the track, so a 100 ms tick runs it in real time,
        // and the modulo starts it again after 30 seconds. The bar is set even when paused, which
        // makes Stop's jump to 0 visible.
        status_ = std::make_unique<ui::Timer>(100, [this](ui::Timer&) {
            if (playing_)
                audio_.position = (audio_.position + 17640) % kTrackBytes;
            seek_->SetPosition(audio_.position);
        });
    }

private:
    // Chooses the action by the sender's name; the unchecked cast relies on the constructor
    // attaching this to SkinButtons only. PrevBtn and others without a branch get no action of
    // their own.
    void ButtonClick(ui::Control& sender) {
        auto& button = static_cast<SkinButton&>(sender);
        std::printf("%s clicked (secondPair was %d)\n", sender.Name().c_str(), button.secondPair);
        if (sender.Name() == "CloseBtn")
            Close();
        else if (sender.Name() == "MenuBtn")
            menu_.Popup(sender.ClientToScreen({0, sender.Height()}));
        else if (sender.Name() == "PlayBtn")
            playing_ = !playing_;
        else if (sender.Name() == "StopBtn") {
            playing_ = false;
            audio_.position = 0;
        }
        // The frame count tells push buttons (4) from the repeat, shuffle and mute buttons (6),
        // whose secondPair is left alone.
        if (button.FrameCount() == 4)
            button.secondPair = true; // push buttons stay in their first pair
    }

    DemoAudio audio_;
    SkinInfoBar* info_ = nullptr;
    SkinVolumeBar* volume_ = nullptr;
    SkinSeekBar* seek_ = nullptr;
    SkinPopupMenu menu_;
    // Declared after audio_ and the control pointers, so both timers are destroyed before the
    // things their callbacks use.
    std::unique_ptr<ui::Timer> scroll_;
    std::unique_ptr<ui::Timer> status_;
    bool playing_ = true;
    bool dragging_ = false;
    gfx::Point grab_;
};

// A tab strip over list boxes with the skinned scroll bar beside them.
class DemoLists : public ui::Window, TabbedHost, ScrollBarHost {
public:
    // Order matters here: the first list is filled before tabs_ exists, and the scroll bar is
    // synced at the end, when both tabs_ and scrollBar_ are set.
    explicit DemoLists(SkinMenu& painter)
        : ui::Window(ui::WindowStyle::Tool) {
        SetCaption("quib-skin-demo: tabs, lists, scroll bar");
        SetClientSize(320, 330);
        SetColor(gfx::RGB(40, 40, 48));
        auto* tabBar = new SkinPanel(this);
        tabBar->SetBounds(gfx::Rect::FromSize(4, 15, 312, 21));
        auto* first = new SkinListBox(this);
        first->SetName("Plist");
        // Added before SetUpList, which numbers a list by the size of lists_.
        lists_.push_back(first);
        SetUpList(*first);
        tabs_ = new SkinTabs(*tabBar, *this);
        tabs_->SetBounds(gfx::Rect::FromSize(10, 19, 320, 21));
        tabs_->SetActiveTab(LoadBitmapOrEmpty(SkinPath("ActiveTab_skin.bmp")));
        tabs_->SetCustomTab(LoadBitmapOrEmpty(SkinPath("CustomTab_skin.bmp")));
        tabs_->AddTab("Default");
        tabs_->AddTab("New Pls");
        tabs_->SetItemIndex(0);

        scrollBar_ = new SkinScrollBar(this, *this, share_);
        scrollBar_->SetBounds(gfx::Rect::FromSize(300, 50, 7, 270));
        scrollBar_->SetBtnUp(LoadBitmapOrEmpty(SkinPath("PlaylistScroll_down.bmp")));
        scrollBar_->SetImage(LoadBitmapOrEmpty(SkinPath("PlaylistScroll_skin.bmp")));
        scrollBar_->SetBtnDown(LoadBitmapOrEmpty(SkinPath("PlaylistScroll_up.bmp")));
        scrollBar_->SetSlider(LoadBitmapOrEmpty(SkinPath("PlaylistScroll_thumb.bmp")));
        // Another tab makes another list current, so the bar has to take over that list's
        // position.
        tabs_->OnClick = [this](ui::Control&) { SyncScrollBar(); };

        newTab_.Add("Новый плейлист").OnClick = [this](ui::MenuItem&) {
            tabs_->AddTab("New Pls");
            tabs_->Repaint();
        };
        painter.Attach(&newTab_, nullptr);
        tabBar->SetContextMenu(&newTab_);
        SyncScrollBar();
    }

    std::vector<SkinListBox*>& Lists() override { return lists_; }
    ui::Control& ListParent() override { return *this; }
    void SetUpList(SkinListBox& list) override {
        list.SetBounds(gfx::Rect::FromSize(8, 50, 292, 270));
        list.SetItemHeight(30);
        const int number = static_cast<int>(lists_.size());
        // The first list gets 10 + 15 * 1 = 25 rows; at 30 pixels they need 750 and the list is
        // 270 high, so it scrolls.
        for (int i = 0; i < 10 + 15 * number; ++i)
            list.AddItem("Playlist " + std::to_string(number) + ", track " + std::to_string(i + 1));
        list.OnDrawItem = [this](ui::ListBox& l, int index, const gfx::Rect& r,
                                 ui::RowState state) {
            // Rows are redrawn when the list scrolls, so syncing here keeps the bar in step
            // however the list was moved; lists other than the current one are ignored.
            if (&l == CurrentList())
                SyncScrollBar();
            ui::TextCanvas& canvas = l.Canvas();
            canvas.SetBrushColor(state.selected ? gfx::RGB(55, 36, 36) : 0);
            canvas.FillRect(r);
            canvas.SetTextColor(state.selected ? gfx::RGB(255, 128, 128) : 0xFFFFFF);
            canvas.TextOut(r.left + 6, r.top + 7, std::to_string(index + 1) + ". " + l.Item(index));
        };
    }
    ui::ListBox* CurrentList() override {
        // Index 0 stands in while the constructor has not made tabs_ yet. The range check gives
        // null for no selected tab or a tab without a list.
        const int index = tabs_ ? tabs_->ItemIndex() : 0;
        return index >= 0 && index < static_cast<int>(lists_.size()) ? lists_[index] : nullptr;
    }

private:
    // What the playlist's row painter does: the bar follows the list's own position.
    void SyncScrollBar() {
        ui::ListBox* list = CurrentList();
        if (list == nullptr || scrollBar_ == nullptr)
            return;
        const ui::ScrollInfo info = list->VerticalScrollInfo();
        share_.ScrollPos = info.pos;
        scrollBar_->SetShowSlider(list->Count() * list->ItemHeight() > list->Height());
        // The highest top position is max - page + 1 as max is inclusive: 24 with a page of 9
        // gives 16, showing 16 to 24. Setting only on a difference matters because this runs for
        // each painted row.
        if (scrollBar_->Max() != info.max - info.page + 1 || scrollBar_->Position() != info.pos) {
            scrollBar_->SetMax(info.max - info.page + 1);
            scrollBar_->SetPosition(info.pos);
        }
    }

    std::vector<SkinListBox*> lists_;
    SkinTabs* tabs_ = nullptr;
    SkinScrollBar* scrollBar_ = nullptr;
    // Shared with the scroll bar, which gets it in its constructor; SyncScrollBar writes the
    // list's position into it.
    ScrollShare share_;
    SkinPopupMenu newTab_;
};

} // namespace

int main(int argc, char** argv) {
    ui::SelectQtPlatform();
    ui::Application app(argc, argv);
    app.SetTitle("quib-skin-demo");
    std::printf("skin folder: %s\n", SkinPath("").c_str());
    SkinMenu painter;
    DemoMain main(painter);
    DemoLists lists(painter);
    app.SetMainWindow(&main);
    main.SetPosition(200, 200);
    lists.SetPosition(200, 360);
    main.Show();
    lists.Show();
    app.Run();
    return 0;
}
