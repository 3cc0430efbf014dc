/*
 * Shows a small centred window that counts down to a suspend or power-off and offers a cancel
 * button. ShowFor, SetSecondsLeft, SetPalette and a language change store what is new, then go
 * through Draw, which rebuilds the text and repaints the page. The window runs no countdown
 * itself: the seconds come from its caller.
 */
#include "app/SleepNotice.h"

#include "platform/ui/CustomControl.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Screen.h"

namespace quib {

namespace {

using i18n::Tr;

constexpr int kWidth = 380;
constexpr int kHeight = 90;

// A flat push button drawn in the notice's colours, which it borrows.
class FlatButton : public ui::CustomControl {
public:
    FlatButton(ui::Control* parent, const SkinPalette& palette)
        : ui::CustomControl(parent)
        , palette_(palette) {}

protected:
    void Paint(ui::TextCanvas& canvas) override {
        canvas.SetBrushColor(palette_.field);
        canvas.FillRect(ClientRect());
        canvas.SetFont(ui::Font::Pixels("Tahoma", 14, 700));
        canvas.SetTextColor(palette_.text);
        canvas.SetTextTransparent(true);
        const char* caption = Tr("Отмена");
        const ui::TextExtent extent = canvas.Extent(caption);
        canvas.TextOut((Width() - extent.width) / 2, (Height() - extent.height) / 2, caption);
        canvas.SetTextTransparent(false);
    }

private:
    // Refers to the notice's own palette_, so SetPalette must assign into that object; the button
    // then has the new colours at its next paint.
    const SkinPalette& palette_;
};

} // namespace

SleepNotice::SleepNotice()
    : ui::Window(ui::WindowStyle::Tool)
    , page_(new ui::PaintBox(this))
    , cancel_(new FlatButton(this, palette_)) {
    SetName("SleepNotice");
    const gfx::Rect screen = ui::PrimaryScreenRect();
    SetBounds(gfx::Rect::FromSize(screen.left + (screen.Width() - kWidth) / 2,
                                  screen.top + (screen.Height() - kHeight) / 2, kWidth, kHeight));
    page_->SetBounds({0, 0, kWidth, kHeight});
    cancel_->SetName("CancelBtn");
    // Leaves 10 pixels free at the right and bottom: x runs from 270 to 370 of 380, y from 54 to
    // 80 of 90.
    cancel_->SetBounds(gfx::Rect::FromSize(kWidth - 110, kHeight - 36, 100, 26));
    // Hides first, so the notice is already gone when the handler runs. The test is needed because
    // calling an empty std::function throws.
    cancel_->OnClick = [this](ui::Control&) {
        Hide();
        if (OnCancel)
            OnCancel();
    };
    SetStayOnTop(true);
}

void SleepNotice::ShowFor(PowerRequest request, int secondsLeft) {
    request_ = request;
    secondsLeft_ = secondsLeft;
    // Drawn before Show, so the window does not appear with the text of an earlier request.
    Draw();
    Show();
}

void SleepNotice::SetSecondsLeft(int secondsLeft) {
    secondsLeft_ = secondsLeft;
    Draw();
}

void SleepNotice::SetPalette(const SkinPalette& palette) {
    palette_ = palette;
    Draw();
}

void SleepNotice::Draw() {
    SetCaption(Tr("Автовыключение компьютера"));
    // PowerOff with 30 seconds gives "Компьютер будет выключен через 30 с".
    text_ = std::string(request_ == PowerRequest::PowerOff
                            ? Tr("Компьютер будет выключен через")
                            : Tr("Компьютер перейдёт в спящий режим через")) +
            " " + std::to_string(secondsLeft_) + " " + Tr("с");
    ui::TextCanvas& canvas = page_->Canvas();
    canvas.SetBrushColor(palette_.window);
    canvas.FillRect(page_->ClientRect());
    canvas.SetFont(ui::Font::Pixels("Tahoma", 14));
    canvas.SetTextColor(palette_.text);
    canvas.SetTextTransparent(true);
    canvas.TextOut(10, 14, text_);
    canvas.SetTextTransparent(false);
    page_->Repaint();
    // The button paints itself from the palette and the current language, so it must be repainted
    // along with the page.
    cancel_->Invalidate();
}

} // namespace quib
