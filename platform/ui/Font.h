#pragma once

#include <string>

namespace ui {

// A font description, turned into a real font by Qt's font engine when text is drawn.
// Faces the system lacks ("Tahoma", "MS Sans Serif") fall back through fontconfig to a close
// sans face that has Cyrillic.
struct Font {
    std::string face = "MS Sans Serif";
    // Cell height in pixels (ascent + descent) when above 0; otherwise pointSize applies.
    int pixelHeight = 0;
    int pointSize = 8;
    // Average character width in pixels; 0 keeps the face's natural width.
    int averageWidth = 0;
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static Font Pixels(std::string face, int pixelHeight, int weight = 400) {
        Font f;
        f.face = std::move(face);
        f.pixelHeight = pixelHeight;
        f.weight = weight;
        return f;
    }
    static Font Points(std::string face, int pointSize, int weight = 400) {
        Font f;
        f.face = std::move(face);
        f.pointSize = pointSize;
        f.weight = weight;
        return f;
    }

    friend bool operator==(const Font&, const Font&) = default;
};

// The drawing surfaces' default: "MS Sans Serif", 8 points.
Font DefaultFont();
// The desktop's menu font.
Font SystemMenuFont();

} // namespace ui
