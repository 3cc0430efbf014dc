// The main window's change of skin: the same controls, drawn from another skin folder.
#include "app/MainWindow.h"

#include "app/MainWindowLayout.h"
#include "platform/gfx/Canvas.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinInfoBar.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/files/BitmapFiles.h"

namespace quib {

void MainWindow::ReloadSkin() {
    namespace layout = mainlayout;
    mainImage_->SetPicture(LoadBitmapFile(Skin("main.bmp")));
    const gfx::Bitmap infoPicture = LoadBitmapFile(Skin("Infobar_skin.bmp"));
    infoBar_->SetBackground(infoPicture);
    infoBar_->SetBounds(gfx::Rect::FromSize(layout::kInfoBar.x, layout::kInfoBar.y,
                                            infoPicture.Width(), infoPicture.Height()));
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetStrip(Skin(buttonFiles_[i]));
    // The title buttons stand right to left from the close button, as wide as their strips.
    SkinButton* close = Button("CloseBtn");
    SkinButton* stayOnTop = Button("StayOnTop");
    SkinButton* minimize = Button("MinBtn");
    if (close && stayOnTop && minimize) {
        stayOnTop->SetPosition(close->Left() - stayOnTop->FrameWidth(), layout::kTitleTop);
        minimize->SetPosition(stayOnTop->Left() - minimize->FrameWidth(), layout::kTitleTop);
    }

    // The bars take their scales from their pictures: they are made anew, the seek bar with
    // the range and position it had, the volume bar from the master volume.
    const int seekMin = seekBar_->Min(), seekMax = seekBar_->Max();
    const int seekPosition = seekBar_->Position();
    delete volumeBar_;
    // Through the mute switch, as the first bar: moving it unmutes.
    volumeBar_ =
        new SkinVolumeBar(this, Skin("Volumebar_skin.bmp"), Skin("Volumebar_sel.bmp"), volume_);
    volumeBar_->SetPosition(layout::kVolumeBar.x, layout::kVolumeBar.y);
    delete seekBar_;
    seekBar_ = new SkinSeekBar(this, Skin("SeekBar_skin.bmp"), Skin("SeekBar_sel.bmp"), barAudio_);
    seekBar_->SetPosition(layout::kSeekBar.x, layout::kSeekBar.y);
    seekBar_->SetMin(seekMin);
    seekBar_->SetMax(seekMax);
    seekBar_->SetPosition(seekPosition);

    bitGlyphs_ = LoadBitmapOrEmpty(Skin("BRINFO_skin.bmp"));
    timeGlyphs_ = LoadBitmapFile(Skin("Time_skin.bmp"));
    menuPicture_ = LoadBitmapOrEmpty(Skin("menu.bmp"));
    shared_.menuPainter.SetMenuFile(Skin("menu.bmp"));
    vis_->LoadVisBackground(Skin("Spectrum.bmp"));
    const gfx::Bitmap& background = vis_->VisBackground();
    analyser_->SetSize(background.Width(), background.Height());
    gfx::Canvas(analyser_->Surface()).Draw(0, 0, background);
    analyser_->Invalidate();
    ApplySkinRegion();
    RestyleCommandWindows();
    // The boxes stand on the new face: drawn again whatever they showed.
    shownTime_.Forget();
    shownRate_.Forget();
    shownKHz_.Forget();
    DrawTimeText("00:00");
    DrawBitInfo("", "");
    RunStatusTick();
}

} // namespace quib
