#include "UiTestSupport.h"

#include "platform/gfx/KeyShape.h"
#include "platform/ui/ImageControl.h"

#include <QWindow>

namespace {

using uitest::App;
using uitest::At;
using uitest::W;

// The program runs with QT_SCALE_FACTOR=2: a screen of twice the density.
TEST(UiHighDpi, SkinPixelsBecomeWholeBlocksAndMousePositionsStayInSkinPixels) {
    ASSERT_EQ(App().ScaleFactor(), 2);
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 20, 10));
    ui::ImageControl image(&window);
    image.SetBounds(gfx::Rect::FromSize(2, 1, 4, 2));
    gfx::Bitmap picture(4, 2, 0xFF0000);
    picture.Set(1, 0, 0x0000FF);
    image.SetPicture(std::move(picture));
    gfx::Point pressed{-1, -1};
    image.OnMouseDown = [&](ui::Control&, const ui::MouseEvent& e) { pressed = e.pos; };
    uitest::ShowAndWait(window);

    const QImage shot = W(window).grab().toImage();
    ASSERT_EQ(shot.width(), 40);
    // Skin pixel (1, 0) of the picture lies at window pixel (3, 1): device pixels 6..7, 2..3.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(shot.pixel(6 + dx, 2 + dy) & 0xFFFFFF, 0x0000FFu);
            EXPECT_EQ(shot.pixel(4 + dx, 2 + dy) & 0xFFFFFF, 0xFF0000u);
        }
    EXPECT_EQ(shot.pixel(8, 2) & 0xFFFFFF, 0xFF0000u);

    uitest::Press(image, At(3, 1), Qt::LeftButton);
    uitest::Release(image, At(3, 1), Qt::LeftButton);
    EXPECT_EQ(pressed, (gfx::Point{3, 1}));
}

TEST(UiHighDpi, ShapeIsInSkinPixels) {
    gfx::Bitmap face(4, 2, 0x808080);
    face.Set(0, 0, 0xFF00FF);
    ui::Window window;
    window.SetClientSize(4, 2);
    window.SetShape(gfx::KeyShape::Of(face, gfx::RGB(255, 0, 255)));
    uitest::ShowAndWait(window);
    const QRegion mask = W(window).windowHandle()->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(1, 0)));
    EXPECT_TRUE(mask.contains(QPoint(3, 1)));
}

} // namespace
