/*
 * Shows a header picture above a sunken panel and scrolls the credit lines inside it. The
 * constructor lays out the controls and prepares the timer, but reads no picture; showing the
 * window loads the header and starts the timer, and hiding it stops the timer. Each tick asks
 * CreditsScroll for an offset, draws all the lines into a back buffer and hands the finished
 * picture to the paint box.
 */
#include "app/CreditsWindow.h"

#include "platform/ui/CustomControl.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Screen.h"
#include "skin/files/BitmapFiles.h"

#include <cstddef>

namespace quib {

namespace {

// The default skin's chassis: graphite, lit at the rims.
constexpr gfx::Color kFaceColor = gfx::RGB(39, 40, 46);
constexpr gfx::Color kShadowColor = gfx::RGB(20, 21, 24);
constexpr gfx::Color kDarkShadowColor = gfx::RGB(9, 9, 11);
constexpr gfx::Color kHighlightColor = gfx::RGB(84, 88, 98);
constexpr gfx::Color kLightColor = gfx::RGB(62, 65, 73);

// A panel whose outer and inner bevels are both lowered: two 1-pixel frames, darker at the
// top and left.
class SunkenPanel : public ui::CustomControl {
public:
    explicit SunkenPanel(ui::Control* parent)
        : ui::CustomControl(parent) {
        SetColor(kFaceColor);
    }

protected:
    void Paint(ui::TextCanvas& canvas) override {
        ui::CustomControl::Paint(canvas);
        Frame(canvas, ClientRect(), kShadowColor, kHighlightColor);
        const gfx::Rect r = ClientRect();
        Frame(canvas, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDarkShadowColor,
              kLightColor);
    }

private:
    // Edges are one pixel thick, and right and bottom are exclusive, hence the "- 1". The bottom
    // and right edges are painted last, so the top-right and bottom-left corner pixels take the
    // bottomRight colour.
    static void Frame(ui::TextCanvas& canvas, const gfx::Rect& r, gfx::Color topLeft,
                      gfx::Color bottomRight) {
        canvas.SetBrushColor(topLeft);
        canvas.FillRect({r.left, r.top, r.right, r.top + 1});
        canvas.FillRect({r.left, r.top, r.left + 1, r.bottom});
        canvas.SetBrushColor(bottomRight);
        canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom});
        canvas.FillRect({r.right - 1, r.top, r.right, r.bottom});
    }
};

// The header without a skin picture: the chassis darkening downwards with the program's
// name in the accent colour.
gfx::Bitmap DrawnHeader(int width, int height) {
    gfx::Bitmap picture;
    picture.SetSize(width, height);
    ui::TextCanvas canvas(picture);
    for (int y = 0; y < height; ++y) {
        // Integer steps from 0 at the top to 15 at the bottom: for a height of 97, row 96 gives
        // 1536 / 97 = 15, so the colour runs from (47, 49, 56) to (32, 34, 41).
        const int shade = 16 * y / height;
        canvas.SetBrushColor(gfx::RGB(47 - shade, 49 - shade, 56 - shade));
        canvas.FillRect({0, y, width, y + 1});
    }
    canvas.SetFont(ui::Font::Pixels("Tahoma", 30, 700));
    canvas.SetTextColor(gfx::RGB(255, 104, 96));
    canvas.SetTextTransparent(true);
    const char* title = "Quib - Media Player";
    // Measured after SetFont, because the centring below depends on the size of the text in this
    // font.
    const ui::TextExtent extent = canvas.Extent(title);
    canvas.TextOut((width - extent.width) / 2, (height - extent.height) / 2, title);
    return picture;
}

gfx::Bitmap HeaderPicture(const std::string& file, int width, int height) {
    if (!file.empty()) {
        gfx::Bitmap skin = LoadBitmapOrEmpty(file);
        // A skin picture is used only at exactly the header's size; it is not scaled. An empty
        // bitmap fails the same test and leads to the drawn header.
        if (skin.Width() == width && skin.Height() == height)
            return skin;
    }
    return DrawnHeader(width, height);
}

ui::Font CreditsFont() {
    ui::Font font = ui::Font::Pixels("Tahoma", 20, 700);
    // Equals kCreditCharWidth, the width per character that CreditLineX centres with; change the
    // two together or the lines drift off centre.
    font.averageWidth = 8;
    return font;
}

} // namespace

CreditsWindow::CreditsWindow(const std::string& headerFile)
    : ui::Window(ui::WindowStyle::Tool)
    , headerFile_(headerFile)
    , image1_(new ui::ImageControl(this))
    , timer1_() {
    SetName("ThanksForm");
    SetCaption(i18n::Tr("О программе"));
    const gfx::Rect screen = ui::PrimaryScreenRect();
    SetBounds(gfx::Rect::FromSize(screen.left + (screen.Width() - kClientWidth) / 2,
                                  screen.top + (screen.Height() - kClientHeight) / 2, kClientWidth,
                                  kClientHeight));

    image1_->SetName("Image1");
    image1_->SetBounds({0, 0, kClientWidth, kHeaderHeight});

    auto* panel1 = new SunkenPanel(this);
    panel1->SetName("Panel1");
    // The bounds are edges, not sizes: the panel is 377 - 97 = 280 pixels high, and the paint box
    // inside its bevels is 549 by 276.
    panel1->SetBounds({0, kHeaderHeight, kClientWidth, kClientHeight});
    paintBox1_ = new ui::PaintBox(panel1);
    paintBox1_->SetName("PaintBox1");
    paintBox1_->SetBounds(
        {kBevelWidth, kBevelWidth, panel1->Width() - kBevelWidth, panel1->Height() - kBevelWidth});

    backCanvas_.SetFont(CreditsFont());
    timer1_.SetInterval(kTickMs);
    // The timer is not started here; SetVisible switches it on and off.
    timer1_.SetHandler([this](ui::Timer&) { ScrollTick(); });
}

// Const so that HeaderShown can call it: the flag is mutable, and the picture is changed through a
// pointer. The flag makes later calls return at once, so the file is read at most once per window.
void CreditsWindow::LoadHeader() const {
    if (headerLoaded_)
        return;
    headerLoaded_ = true;
    image1_->SetPicture(HeaderPicture(headerFile_, kClientWidth, kHeaderHeight));
}

const gfx::Bitmap& CreditsWindow::HeaderShown() const {
    LoadHeader();
    return image1_->Picture();
}

bool CreditsWindow::KeyDown(const ui::KeyEvent& e) {
    if (e.key != ui::Key::Escape)
        return ui::Window::KeyDown(e);
    Close();
    return true;
}

void CreditsWindow::SetVisible(bool visible) {
    if (visible)
        LoadHeader();
    // The header is in place before the base class shows the window, so it does not first appear
    // without its picture.
    ui::Window::SetVisible(visible);
    timer1_.SetEnabled(visible);
}

void CreditsWindow::ScrollTick() {
    const int width = paintBox1_->Width();
    const int height = paintBox1_->Height();
    // The height goes along as the offset to restart from after the wrap. The first tick draws at
    // -1, since the offset starts at 0 and is lowered first.
    const int offset = scroll_.Tick(height);
    // Made at the first tick, not with the window, which most runs never show.
    backBuffer_.SetSize(width, height);
    backCanvas_.SetBrushColor(kCreditsBackground);
    backCanvas_.FillRect({0, 0, width, height});
    backCanvas_.SetTextColor(kCreditsInk);
    backCanvas_.SetTextTransparent(true);
    for (std::size_t i = 0; i < kCreditLines.size(); ++i) {
        const char* line = i18n::Tr(kCreditLines[i].data());
        // The centring counts the characters of the translated line, so it follows the language:
        // 10 characters in a width of 549 start at 274 - 40 = 234.
        backCanvas_.TextOut(CreditLineX(width, line),
                            kCreditLineHeight * static_cast<int>(i) + offset, line);
    }
    backCanvas_.SetTextTransparent(false);
    paintBox1_->Canvas().Draw(0, 0, backBuffer_);
    paintBox1_->Repaint();
}

} // namespace quib
