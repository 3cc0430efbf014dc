#pragma once

#include "platform/gfx/Canvas.h"
#include "platform/ui/Font.h"

#include <memory>
#include <string_view>

namespace ui {

class TextLayer;
class TextStrip;

struct TextExtent {
    int width = 0;
    int height = 0;
};

struct TextInRectOptions {
    bool endEllipsis = true; // "..." at the end of a line that does not fit
    bool prefix = true;      // '&' underlines the next letter, "&&" is one '&'
    bool clip = false;       // cut the text at the rectangle
};

// A gfx::Canvas that also draws text through Qt's font engine, the classic way: the text
// colour, and a background that is either the brush colour (opaque, the default) or nothing
// (transparent). Texts are UTF-8. Drawing is clipped to the target bitmap.
class TextCanvas : public gfx::Canvas {
public:
    explicit TextCanvas(gfx::Bitmap& target);
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;
    ~TextCanvas();

    const ui::Font& Font() const { return font_; }
    void SetFont(const ui::Font& font) { font_ = font; }
    void SetFontFace(std::string face) { font_.face = std::move(face); }
    void SetTextColor(gfx::Color c) { textColor_ = c; }
    void SetTextTransparent(bool transparent) { transparent_ = transparent; }
    // Texts drawn from now on are also recorded in layer (borrowed; nullptr for none), to be
    // drawn again at the screen's resolution where it has more than one pixel per pixel.
    void SetTextLayer(TextLayer* layer) { layer_ = layer; }

    // Text with its cell's top-left corner at (x, y).
    void TextOut(int x, int y, std::string_view text);
    // A strip's text with its cell's top-left corner at (x, y), in the text colour and with the
    // background of TextOut: the same pixels TextOut draws, without shaping the text again.
    // Allocates nothing (unless a text layer records it).
    void DrawStrip(int x, int y, const TextStrip& strip);
    TextExtent Extent(std::string_view text);
    int TextWidth(std::string_view text) { return Extent(text).width; }
    int TextHeight(std::string_view text) { return Extent(text).height; }
    // One line in r: left-aligned, vertically centred.
    void TextInRect(const gfx::Rect& r, std::string_view text, TextInRectOptions options = {});

private:
    class Engine;
    Engine& Fonts();
    TextLayer* RecordingLayer() const;

    ui::Font font_ = DefaultFont();
    gfx::Color textColor_ = 0;
    bool transparent_ = false;
    TextLayer* layer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

} // namespace ui
