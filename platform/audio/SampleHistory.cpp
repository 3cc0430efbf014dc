/*
 * Keeps a sliding window of decoded frames in a ring where absolute frame f sits at slot f %
 * capacity_, so appends and reads agree on places without a separate cursor. The window is
 * [begin_, end_) of one epoch, guarded with the rest by mutex_. Reset starts a window, Append
 * extends it at end_, and Copy waits on grown_ until its range is covered.
 */
#include "platform/audio/SampleHistory.h"

#include <algorithm>

namespace quibaudio {

SampleHistory::SampleHistory(int channels, size_t capacityFrames)
    : channels_(channels)
    , capacity_(capacityFrames) {}

void SampleHistory::Reset(uint64_t epoch, uint64_t start) {
    std::lock_guard lock(mutex_);
    if (ring_.empty())
        ring_.resize(capacity_ * channels_);
    epoch_ = epoch;
    begin_ = end_ = start;
    ended_ = false;
    grown_.notify_all();
}

void SampleHistory::Append(uint64_t epoch, uint64_t start, const int16_t* samples, size_t frames) {
    std::lock_guard lock(mutex_);
    // A block of another epoch, or one not starting at end_, is dropped, so the window stays
    // contiguous; after a gap the caller must Reset first.
    if (epoch != epoch_ || start != end_)
        return;
    if (frames > capacity_) {
        samples += (frames - capacity_) * channels_;
        end_ += frames - capacity_;
        frames = capacity_;
    }
    // At most two runs: up to the end of the ring, then from its start.
    const size_t at = size_t(end_ % capacity_);
    const size_t firstRun = std::min(frames, capacity_ - at);
    std::copy(samples, samples + firstRun * channels_, ring_.begin() + at * channels_);
    std::copy(samples + firstRun * channels_, samples + frames * channels_, ring_.begin());
    end_ += frames;
    // The test stops the unsigned difference wrapping while end_ is small. With capacity 10, a
    // Reset at 100 and 4 frames appended, begin_ stays 100, not 94.
    begin_ = std::max(begin_, end_ > capacity_ ? end_ - capacity_ : 0);
    grown_.notify_all();
}

void SampleHistory::MarkEnd(uint64_t epoch) {
    std::lock_guard lock(mutex_);
    if (epoch == epoch_)
        ended_ = true;
    grown_.notify_all();
}

bool SampleHistory::Covers(uint64_t epoch, uint64_t end) const {
    return epoch == epoch_ && (ended_ || end_ >= end);
}

void SampleHistory::Copy(uint64_t epoch, uint64_t from, size_t count, int16_t* out,
                         std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    grown_.wait_for(lock, wait, [&] { return Covers(epoch, from + count); });
    std::fill(out, out + count * channels_, int16_t(0));
    if (epoch != epoch_)
        return;
    const uint64_t lo = std::max(from, begin_);
    // When the range misses the window, hi <= lo and the zeros stand.
    const uint64_t hi = std::min(from + count, end_);
    for (uint64_t f = lo; f < hi; ++f) {
        const size_t slot = size_t(f % capacity_) * channels_;
        std::copy(ring_.begin() + slot, ring_.begin() + slot + channels_,
                  out + (f - from) * channels_);
    }
}

} // namespace quibaudio
