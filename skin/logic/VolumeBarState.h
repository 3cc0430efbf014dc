#pragma once

#include <optional>

namespace quib {

// The volume bar's numbers. A bar up to 100 pixels wide counts 100 div width percent per
// pixel and lets a drag run to x = 100 whatever its width (so an 80-pixel bar reaches full
// volume past its right end). A wider bar would get a factor of 0 and silence every change;
// it maps its own width onto the whole range instead: x pixels are x / width of full volume.
// Volumes are held to 0.0 .. 1.0.
class VolumeBarState {
public:
    struct Change {
        int fill;     // pixels of the selected picture to show
        float volume; // master volume to set, 0.0 to 1.0
    };

    VolumeBarState(int barWidth, float masterVolume);

    int PercentPerPixel() const { return percentPerPixel_; }
    int InitialFill() const { return initialFill_; }
    int Position() const { return position_; }
    bool Dragging() const { return dragging_; }
    int DragX() const { return dragX_; }
    float VolumeFor(int x) const;
    // The pixels a volume fills, as at start.
    int FillFor(float volume) const;
    // A volume set from elsewhere than the bar: its fill and the volume held to range.
    Change ForVolume(float volume) const;

    // Every move records x; only a drag changes the volume.
    std::optional<Change> Move(int x);
    void Press() { dragging_ = true; }
    Change Click();
    // Ends the drag and keeps the value; the volume to set (the fill stays as it is).
    float Release();

private:
    bool Proportional() const { return percentPerPixel_ == 0 && barWidth_ > 0; }
    int DragLimit() const { return Proportional() ? barWidth_ : kMax; }
    int ClampedDragX() const;

    static constexpr int kMax = 100;
    int barWidth_;
    int percentPerPixel_;
    int initialFill_;
    int position_ = 1;
    bool dragging_ = false;
    int dragX_ = 0;
};

} // namespace quib
