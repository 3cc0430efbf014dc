// The playlist window's pictures: loaded when it is made and again, into the same controls,
// after a change of skin.
#include "playlist/PlayListWindow.h"

#include "playlist/PlayListRowPainter.h"
#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/SkinFileError.h"

namespace quib {

namespace {

enum class LoadRule {
    Strict,  // cannot be done without: a missing, unreadable or empty picture throws, naming it
    Whole,   // the whole-file loader: throws when missing or unreadable
    Lenient, // missing or unreadable: empty
    Banded,  // the banded loader: unreadable leaves it empty
};

gfx::Bitmap Load(LoadRule rule, const std::string& path) {
    switch (rule) {
    case LoadRule::Strict: {
        gfx::Bitmap picture = LoadBitmapOrEmpty(path);
        if (!picture.Empty())
            return picture;
        LoadBitmapFile(path); // throws the precise reason
        throw SkinFileError(path + ": the picture is empty");
    }
    case LoadRule::Whole:
        return LoadBitmapFile(path);
    case LoadRule::Lenient:
        return LoadBitmapOrEmpty(path);
    case LoadRule::Banded: {
        gfx::Bitmap picture;
        LoadBitmapBanded(path, picture);
        return picture;
    }
    }
    return {};
}

} // namespace

// The window's own pieces, each with the loader its role asks for; the construction and a
// change of skin load them alike.
void PlayListWindow::LoadPiecePictures() {
    struct Piece {
        const char* file;
        LoadRule rule;
        gfx::Bitmap PlayListWindow::*picture;
    };
    static constexpr Piece kPieces[] = {
        {"PlsTopDock_skin.bmp", LoadRule::Whole, &PlayListWindow::topDockPicture_},
        {"PlsLeftBar_skin.bmp", LoadRule::Strict, &PlayListWindow::leftBarPicture_},
        {"PlsRightBar_skin.bmp", LoadRule::Strict, &PlayListWindow::rightBarPicture_},
        {"TabCtrl_skin.bmp", LoadRule::Lenient, &PlayListWindow::tabBarPicture_},
        {"TopPanel_skin.bmp", LoadRule::Lenient, &PlayListWindow::topPanelPicture_},
        {"PlsBottomBar_skin.bmp", LoadRule::Banded, &PlayListWindow::bottomBarPicture_},
        {"BottomPanel_skin.bmp", LoadRule::Lenient, &PlayListWindow::bottomPanelPicture_},
        {"switch_on.bmp", LoadRule::Banded, &PlayListWindow::itemIcon_},
        {"PlsLBrdr_skin.bmp", LoadRule::Strict, &PlayListWindow::leftBorderPicture_},
        {"PlsRBrdr_skin.bmp", LoadRule::Strict, &PlayListWindow::rightBorderPicture_},
    };
    for (const Piece& piece : kPieces)
        this->*piece.picture = Load(piece.rule, skinFolder_ + piece.file);
    rowPainter_ = std::make_unique<PlayListRowPainter>(itemIcon_);
}

// The tabs' and the scroll bar's pictures.
void PlayListWindow::LoadControlPictures() {
    const std::string& f = skinFolder_;
    tabs_->SetActiveTab(LoadBitmapFile(f + "ActiveTab_skin.bmp"));
    tabs_->SetCustomTab(LoadBitmapFile(f + "CustomTab_skin.bmp"));
    scrollBar_->SetBtnUp(LoadBitmapFile(f + "PlaylistScroll_down.bmp"));
    scrollBar_->SetImage(LoadBitmapFile(f + "PlaylistScroll_skin.bmp"));
    scrollBar_->SetBtnDown(LoadBitmapFile(f + "PlaylistScroll_up.bmp"));
    scrollBar_->SetSlider(LoadBitmapFile(f + "PlaylistScroll_thumb.bmp"));
}

void PlayListWindow::ReloadSkin() {
    skinFolder_ = state_.SkinFolder();
    const std::string& f = skinFolder_;
    LoadPiecePictures();
    closeBtn_->SetStrip(f + "PlsClose_skin.bmp");
    menuBtn_->SetStrip(f + "PlsMenu_skin.bmp");
    tcnBtn_->SetStrip(f + "TCN_skin.bmp");
    tcpBtn_->SetStrip(f + "TCP_skin.bmp");
    for (std::size_t i = 0; i < bottomButtons_.size(); ++i)
        bottomButtons_[i]->SetStrip(f + kBottomButtons[i].file);
    LoadControlPictures();

    SetClientSize(topDockPicture_.Width(), Height());
    UpdateLayout();
    for (SkinListBox* list : lists_)
        list->Invalidate();
}

} // namespace quib
