#pragma once

#include <cstdint>
#include <optional>

namespace quib {

// The seek bar's numbers: position and range in bytes of decoded audio, the scale in bytes
// per pixel that a 33 ms timer keeps current, and the drag. Methods that change what the
// bar shows return the fill width in pixels to show.
class SeekBarState {
public:
    int Position() const { return position_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    bool Dragging() const { return dragging_; }
    int DragX() const { return dragX_; }

    void SetMin(int v) { min_ = v; }
    void SetMax(int v) { max_ = v; }
    void UpdateScale(int barWidth); // the scale timer's tick: Max div the bar's width
    // Whether the scale is Max div the bar's width, so the timer has nothing to do.
    bool ScaleCurrent(int barWidth) const { return bytesPerPixel_ == ScaleFor(barWidth); }

    // Ignored (nullopt) while dragging or when v is the stored position; else clamped.
    std::optional<int> SetPosition(int v);

    // Starts a drag, unless the range is empty (Max <= Min).
    void Press(int x);
    // Only while dragging and with a current stream: the fill follows x, kept on the bar.
    std::optional<int> Move(int x, bool haveStream, int barWidth);
    // Ends the drag; the byte position to seek to.
    std::int64_t Release();

private:
    int ScaleFor(int barWidth) const { return barWidth > 0 ? max_ / barWidth : 0; }

    int position_ = 1; // not 0, so that the first position of a track always shows
    int min_ = 0;
    int max_ = 100;
    int bytesPerPixel_ = 0;
    bool dragging_ = false;
    int dragX_ = 0;
};

} // namespace quib
