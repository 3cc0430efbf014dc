#pragma once

#include <array>
#include <string_view>

namespace quib {

// The credit lines, drawn top to bottom.
extern const std::array<std::string_view, 10> kCreditLines;

inline constexpr int kCreditLineHeight = 20;
inline constexpr int kCreditCharWidth = 8;
// Once the lines' offset has passed this, they start again from the box's bottom edge.
inline constexpr int kCreditWrapOffset = -180;

// x of a credit line in a box boxWidth wide: centred on an estimate of 8 pixels per
// character (code point), not on the measured text.
int CreditLineX(int boxWidth, std::string_view line);

// The scroll of the credit lines: every tick moves them one pixel up; the offset survives
// hiding and showing the window.
class CreditsScroll {
public:
    // Moves up one pixel and returns the offset to draw at (line i at 20 * i + offset).
    // The wrap to boxHeight happens after, so the tick that passes the wrap offset still
    // draws there.
    int Tick(int boxHeight);
    int Offset() const { return offset_; }

private:
    int offset_ = 0;
};

} // namespace quib
