// The playlist window's change of skin: the same controls, drawn from another skin folder.
#include "playlist/PlayListWindow.h"

#include "playlist/PlayListRowPainter.h"
#include "skin/BandedBitmapLoader.h"
#include "skin/BitmapFiles.h"

namespace quib {

namespace {

gfx::Bitmap Banded(const std::string& path) {
    gfx::Bitmap picture;
    LoadBitmapBanded(path, picture);
    return picture;
}

} // namespace

void TQuibPlayList::ReloadSkin() {
    skinFolder_ = state_.SkinFolder();
    const std::string& f = skinFolder_;
    topDockPicture_ = LoadBitmapFile(f + "PlsTopDock_skin.bmp");
    leftBarPicture_ = LoadBitmapFile(f + "PlsLeftBar_skin.bmp");
    rightBarPicture_ = LoadBitmapFile(f + "PlsRightBar_skin.bmp");
    tabBarPicture_ = LoadBitmapOrEmpty(f + "TabCtrl_skin.bmp");
    topPanelPicture_ = LoadBitmapOrEmpty(f + "TopPanel_skin.bmp");
    bottomBarPicture_ = Banded(f + "PlsBottomBar_skin.bmp");
    bottomPanelPicture_ = LoadBitmapOrEmpty(f + "BottomPanel_skin.bmp");
    itemIcon_ = Banded(f + "switch_on.bmp");
    rowPainter_ = std::make_unique<PlayListRowPainter>(itemIcon_);
    leftBorderPicture_ = LoadBitmapFile(f + "PlsLBrdr_skin.bmp");
    rightBorderPicture_ = LoadBitmapFile(f + "PlsRBrdr_skin.bmp");

    closeBtn_->SetStrip(f + "PlsClose_skin.bmp");
    menuBtn_->SetStrip(f + "PlsMenu_skin.bmp");
    tcnBtn_->SetStrip(f + "TCN_skin.bmp");
    tcpBtn_->SetStrip(f + "TCP_skin.bmp");
    for (std::size_t i = 0; i < bottomButtons_.size(); ++i)
        bottomButtons_[i]->SetStrip(f + kBottomButtons[i].file);
    tabs_->SetActiveTab(LoadBitmapFile(f + "ActiveTab_skin.bmp"));
    tabs_->SetCustomTab(LoadBitmapFile(f + "CustomTab_skin.bmp"));
    scrollBar_->SetBtnUp(LoadBitmapFile(f + "PlaylistScroll_down.bmp"));
    scrollBar_->SetImage(LoadBitmapFile(f + "PlaylistScroll_skin.bmp"));
    scrollBar_->SetBtnDown(LoadBitmapFile(f + "PlaylistScroll_up.bmp"));
    scrollBar_->SetSlider(LoadBitmapFile(f + "PlaylistScroll_thumb.bmp"));

    SetClientSize(topDockPicture_.Width(), Height());
    UpdateLayout();
    for (TQuibListBox* list : lists_)
        list->Invalidate();
}

} // namespace quib
