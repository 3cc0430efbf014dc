#pragma once

#include "platform/bytes/Utf8.h"

namespace quib {

// The info bar measures its line in code points.
using bytes::CountCodePoints;

// The info bar's marquee: two copies of the line, the second 40 pixels in front of the
// first, measured at 7 pixels per code point whatever the font draws.
class InfoBarState {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kGap = 40;

    int Position() const { return p1_; }
    int Position2() const { return p2_; }
    int TextWidth() const { return textWidth_; }
    bool Dragging() const { return dragging_; }

    // The scroll step: the first copy goes to v and the second moves one pixel on.
    void SetPosition(int v);
    void SetPosition2(int v) { p2_ = v; }

    // Done by every paint: a copy that ran past the right edge goes back in front of the other.
    void WrapForPaint(int barWidth, int codePoints);

    void Press(int x);
    // While dragging, the grabbed point stays under the mouse; false when nothing moved.
    bool Move(int x);
    void Release() { dragging_ = false; }

private:
    int p1_ = 0;
    int p2_ = 0;
    int textWidth_ = 0;
    int grabOffset_ = 0;
    bool dragging_ = false;
};

} // namespace quib
