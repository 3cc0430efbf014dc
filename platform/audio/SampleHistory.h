#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quibaudio {

// The stream's decoded 16-bit frames around the heard position, for levels,
// sample data and the FFT. The decoder thread appends (overwriting the
// oldest frames); API calls copy. Its own mutex, never taken by the mixer.
// The ring is allocated by the first Reset (when the decoder starts).
class SampleHistory {
public:
    SampleHistory(int channels, size_t capacityFrames);

    // Decoder thread: frames from `start` on belong to seek generation `epoch`.
    void Reset(uint64_t epoch, uint64_t start);
    void Append(uint64_t epoch, uint64_t start, const int16_t* samples, size_t frames);
    void MarkEnd(uint64_t epoch);

    // Copies frames [from, from + count) of generation `epoch` into out
    // (count x channels samples), waiting up to `wait` for the decoder to
    // reach them. Frames past the end of the stream, or not decoded in time,
    // are zero.
    void Copy(uint64_t epoch, uint64_t from, size_t count, int16_t* out,
              std::chrono::milliseconds wait);

private:
    bool Covers(uint64_t epoch, uint64_t end) const;

    const int channels_;
    const size_t capacity_;
    std::vector<int16_t> ring_;
    std::mutex mutex_;
    std::condition_variable grown_;
    uint64_t epoch_ = 0;
    uint64_t begin_ = 0; // oldest frame held
    uint64_t end_ = 0;   // one past the newest
    bool ended_ = false;
};

} // namespace quibaudio
