/*
 * Draws buttons in their various states and joins the frames into strips. A strip function clones
 * the background for each frame, has DrawKey paint one state on it and passes the frames to
 * JoinFrames. DrawKey works from the bottom up: border, inner body, top shine, indicator, then
 * icons and label. That order matters because the smooth corners and the lamp's glow blend with
 * the pixels already there. Entry fields branch off early to a simpler drawing of their own.
 */
#include "tools/skinart/Key.h"

#include "tools/skinart/Palette.h"
#include "tools/skinart/PixelFont.h"

#include <stdexcept>

namespace quib::skinart {

namespace {

namespace pal = palette;

constexpr int kGap = 3;
constexpr int kIndicatorSize = 3;

bool IsOn(KeyState s) {
    return s == KeyState::On || s == KeyState::OnHover || s == KeyState::OnPressed;
}
// The pressed states do not count as hover, so a key has either the pressed or the hover look.
bool IsPressed(KeyState s) {
    return s == KeyState::Pressed || s == KeyState::OnPressed;
}
bool IsHover(KeyState s) {
    return s == KeyState::Hover || s == KeyState::OnHover;
}

Pixel InkOf(KeyState s) {
    switch (s) {
    case KeyState::Normal:
        return pal::kInk;
    case KeyState::Hover:
        return pal::kInkHover;
    case KeyState::On:
    case KeyState::OnPressed:
        return pal::kAccent;
    case KeyState::OnHover:
        return pal::kAccentBright;
    case KeyState::Pressed:
        return pal::kInk;
    }
    // The switch covers every enumerator, so this is reached only by a value outside them.
    return pal::kInk;
}

void DrawIndicator(Bitmap& frame, int x, int y, bool lit, bool hover) {
    if (!lit) {
        FillRect(frame, Rect::FromSize(x, y, kIndicatorSize, kIndicatorSize), pal::kLedOffRim);
        Plot(frame, x + 1, y + 1, pal::kLedOff);
        return;
    }
    // A glow ring blended into the key body, then the lit lamp over it.
    for (int j = -1; j <= kIndicatorSize; ++j)
        for (int i = -1; i <= kIndicatorSize; ++i)
            BlendPixel(frame, x + i, y + j, pal::kAccent, 1, 3);
    FillRect(frame, Rect::FromSize(x, y, kIndicatorSize, kIndicatorSize), pal::kAccent);
    Plot(frame, x + 1, y + 1, hover ? Rgb(255, 236, 230) : pal::kAccentBright);
}

// Must add up the same widths and gaps that DrawContent steps through, or centring goes off. A gap
// comes only between items: icons 5 and 7 wide give 5 + 3 + 7 = 15.
int ContentWidth(const std::vector<const Sprite*>& icons, const std::string& label) {
    int width = 0;
    for (const Sprite* icon : icons)
        width += SpriteWidth(*icon) + (width > 0 ? kGap : 0);
    if (!label.empty())
        width += PixelFont::TextWidth(label) + (width > 0 ? kGap : 0);
    return width;
}

void DrawContent(Bitmap& frame, const Rect& area, const std::vector<const Sprite*>& icons,
                 const std::string& label, Pixel ink, bool atLeft) {
    // Content wider than the area gives a negative offset and starts left of it, as nothing here
    // clips to the area: 15 pixels in 10 start at -5 / 2 = -2.
    int x = atLeft ? area.left : area.left + (area.Width() - ContentWidth(icons, label)) / 2;
    for (const Sprite* icon : icons) {
        Stamp(frame, x, area.top + (area.Height() - SpriteHeight(*icon)) / 2, *icon, ink);
        x += SpriteWidth(*icon) + kGap;
    }
    if (!label.empty())
        PixelFont::Draw(frame, x, area.top + (area.Height() - PixelFont::kHeight) / 2, label, ink);
}

// Only hover changes a field; its on and pressed states look like the normal one, and the
// indicator and onIcons are ignored.
void DrawField(Bitmap& frame, const Rect& body, const KeyContent& content, bool hover) {
    FillRoundRect(frame, body, content.radius, pal::kKeyBorder, pal::kKeyBorder, Edge::Smooth);
    const Rect inner{body.left + 1, body.top + 1, body.right - 1, body.bottom - 1};
    const Pixel back = hover ? Rgb(26, 27, 32) : pal::kGlass;
    FillRoundRect(frame, inner, content.radius - 1, back, back, Edge::Smooth);
    // A lighter line along the bottom edge makes the field look sunken.
    HLine(frame, inner.left + 1, inner.right - 1, inner.bottom - 1, Lighten(back, 10));
    DrawContent(frame, {inner.left + 4, inner.top, inner.right - 4, inner.bottom}, content.icons,
                content.label, hover ? pal::kInk : pal::kEngraved, true);
}

} // namespace

void DrawKey(Bitmap& frame, const Rect& body, const KeyContent& content, KeyState state) {
    const bool hover = IsHover(state);
    const bool on = IsOn(state);
    if (content.field) {
        DrawField(frame, body, content, hover);
        return;
    }
    FillRoundRect(frame, body, content.radius, pal::kKeyBorder, pal::kKeyBorder, Edge::Smooth);
    const Rect inner{body.left + 1, body.top + 1, body.right - 1, body.bottom - 1};
    const bool pressed = IsPressed(state);
    // Pressed: pushed in, so darker, lit from below rather than on top, and the content sits
    // one pixel lower.
    const Pixel top = pressed ? pal::kKeyPressedTop : hover ? pal::kKeyHoverTop : pal::kKeyTop;
    const Pixel bottom = pressed ? pal::kKeyPressedBottom
                         : hover ? pal::kKeyHoverBottom
                                 : pal::kKeyBottom;
    FillRoundRect(frame, inner, content.radius - 1, top, bottom, Edge::Smooth);
    if (!pressed)
        HLine(frame, inner.left + content.radius - 1, inner.right - content.radius + 1, inner.top,
              hover ? pal::kKeyHoverShine : pal::kKeyShine);

    Rect area{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    if (pressed)
        area = area.Translated(0, 1);
    if (content.indicator) {
        const int x = inner.left + 2;
        // Placed from `inner`, not `area`, so the lamp stays put while the content of a pressed
        // key moves down.
        DrawIndicator(frame, x, inner.top + (inner.Height() - kIndicatorSize) / 2, on, hover);
        // The glow reaches column x + 3, so the content area starts one column further on, at x +
        // 4.
        area.left = x + kIndicatorSize + 1;
    }
    const auto& icons = on && !content.onIcons.empty() ? content.onIcons : content.icons;
    DrawContent(frame, area, icons, content.label, InkOf(state), false);
}

Bitmap KeyStrip(const Bitmap& background, const Rect& body, const KeyContent& content,
                int frameCount) {
    // Any other frame count leaves the list empty and ends in the exception below.
    const std::vector<KeyState> order =
        frameCount == 4 ? std::vector<KeyState>{KeyState::Normal, KeyState::Hover, KeyState::Normal,
                                                KeyState::Hover}
        : frameCount == 6
            ? std::vector<KeyState>{KeyState::Normal, KeyState::Hover,   KeyState::Normal,
                                    KeyState::On,     KeyState::OnHover, KeyState::On}
            : std::vector<KeyState>{};
    if (!order.empty()) {
        std::vector<Bitmap> frames;
        for (KeyState state : order) {
            // A fresh copy per frame keeps the smooth edges from blending with the previous
            // state's key. `body` is therefore relative to a single frame, not to the strip.
            frames.push_back(background.Clone());
            DrawKey(frames.back(), body, content, state);
        }
        return JoinFrames(frames);
    }
    throw std::invalid_argument("KeyStrip: a button strip has 4 or 6 frames");
}

Bitmap PressedStrip(const Bitmap& background, const Rect& body, const KeyContent& content,
                    int frameCount) {
    std::vector<Bitmap> frames;
    // Unlike KeyStrip this accepts any frame count; all but 6 give two equal frames.
    for (KeyState state :
         {KeyState::Pressed, frameCount == 6 ? KeyState::OnPressed : KeyState::Pressed}) {
        frames.push_back(background.Clone());
        DrawKey(frames.back(), body, content, state);
    }
    return JoinFrames(frames);
}

std::string PressedName(const std::string& stripName) {
    // The match is case-sensitive, and a name without ".bmp" gets the whole ending appended.
    const auto dot = stripName.rfind(".bmp");
    return (dot == std::string::npos ? stripName : stripName.substr(0, dot)) + "_pressed.bmp";
}

} // namespace quib::skinart
