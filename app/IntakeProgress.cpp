/*
 * Shows a count and a bar for a running intake of files. Start resets the numbers and shows the
 * window, Step updates them, and Finish hides it; the numbers stay readable afterwards. Changes to
 * numbers or palette go through Draw, which repaints the whole page.
 */
#include "app/IntakeProgress.h"

#include "platform/ui/PaintBox.h"
#include "platform/ui/Screen.h"

namespace quib {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 60;

} // namespace

IntakeProgress::IntakeProgress()
    : ui::Window(ui::WindowStyle::Tool)
    , page_(new ui::PaintBox(this)) {
    SetName("IntakeProgress");
    SetCaption(i18n::Tr("Добавление файлов"));
    const gfx::Rect screen = ui::PrimaryScreenRect();
    // Half of the space left over goes on either side; the screen's own left and top are added
    // because a screen need not begin at 0, 0.
    SetBounds(gfx::Rect::FromSize(screen.left + (screen.Width() - kWidth) / 2,
                                  screen.top + (screen.Height() - kHeight) / 2, kWidth, kHeight));
    page_->SetBounds({0, 0, kWidth, kHeight});
}

void IntakeProgress::Start(int total) {
    total_ = total;
    done_ = 0;
    // Drawn before Show, so the window does not appear with the previous run's numbers.
    Draw();
    Show();
}

void IntakeProgress::Step(int done) {
    done_ = done;
    Draw();
}

void IntakeProgress::Finish() {
    Hide();
}

void IntakeProgress::SetPalette(const SkinPalette& palette) {
    palette_ = palette;
    Draw();
}

void IntakeProgress::Draw() {
    ui::TextCanvas& canvas = page_->Canvas();
    canvas.SetBrushColor(palette_.window);
    canvas.FillRect(page_->ClientRect());
    canvas.SetFont(ui::Font::Pixels("Tahoma", 14));
    canvas.SetTextColor(palette_.text);
    canvas.SetTextTransparent(true);
    canvas.TextOut(10, 8,
                   std::to_string(done_) + " " + i18n::Tr("из") + " " + std::to_string(total_));
    canvas.SetTextTransparent(false);
    const int barWidth = kWidth - 20;
    canvas.SetBrushColor(palette_.field);
    canvas.FillRect({10, 34, 10 + barWidth, 46});
    // A total of 0 leaves the bar empty and avoids the division. Otherwise 50 of 200 fills 75 of
    // the 300 pixels, and the 64-bit product cannot overflow for large counts.
    if (total_ > 0) {
        canvas.SetBrushColor(palette_.accent);
        canvas.FillRect(
            {10, 34, 10 + static_cast<int>(std::int64_t(barWidth) * done_ / total_), 46});
    }
    page_->Repaint();
}

} // namespace quib
