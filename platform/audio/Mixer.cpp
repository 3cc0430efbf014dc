/*
 * Sums the playing streams' queued chunks into output blocks and tracks which part of them has
 * been heard. Render clears the block, lets MixStream add each playing stream, applies the master
 * gain, advances the clock and reports ends that have become audible. MixStream leaves marks that
 * pair output frames with stream frames, and HeardFrame interpolates between them by the clock.
 * Reposition raises a stream's epoch, so chunks decoded for the old position no longer match and
 * are dropped before they are mixed or counted.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/SampleLoops.h"

#include <algorithm>

namespace quibaudio {

namespace {

struct StereoFrame {
    float left;
    float right;
};

// Frame `at` of a chunk as output floats; `pcmChannels` is its queue's form.
StereoFrame ChunkFrame(const Chunk& c, int pcmChannels, size_t at) {
    // Maps 16-bit samples to -1.0 up to just under 1.0: 16384 becomes 0.5.
    constexpr float kScale = 1.0f / 32768.0f;
    if (pcmChannels == 0)
        return {c.samples[2 * at], c.samples[2 * at + 1]};
    if (pcmChannels == 1) {
        const float v = float(c.pcm[at]) * kScale;
        return {v, v};
    }
    return {float(c.pcm[2 * at]) * kScale, float(c.pcm[2 * at + 1]) * kScale};
}

// dst += frames [at, at + frames) of a chunk x gain.
void AddChunk(const Chunk& c, int pcmChannels, size_t at, size_t frames, float* dst, float gain) {
    // The steady-gain counterpart of ChunkFrame; both must read the same three sample forms, since
    // MixStream switches from one to the other within a chunk.
    if (pcmChannels == 0)
        AddScaled(dst, c.samples.data() + at * 2, frames * 2, gain);
    else if (pcmChannels == 1)
        AddScaledMonoS16(dst, c.pcm.data() + at, frames, gain);
    else
        AddScaledS16(dst, c.pcm.data() + at * 2, frames * 2, gain);
}

} // namespace

Mixer::Mixer(OutputClock& clock, EndHandler onEnd, Equalizer* equalizer)
    : clock_(clock)
    , onEnd_(std::move(onEnd))
    , equalizer_(equalizer) {
    streams_.reserve(64);
}

void Mixer::Add(Stream* stream, const std::unique_lock<std::mutex>&) {
    streams_.push_back(stream);
}

void Mixer::Remove(Stream* stream, const std::unique_lock<std::mutex>&) {
    std::erase(streams_, stream);
}

uint64_t Mixer::HeardFrame(const Stream& s, const std::unique_lock<std::mutex>&) const {
    const MixState& m = s.mix;
    // Reposition clears the marks and mixing adds them, so without marks nothing has been mixed
    // since and the position is exact.
    if (m.markCount == 0)
        return m.frame;
    const uint64_t heard = clock_.HeardFrame();
    // Finds the newest mark already reached by the clock; if even the oldest is still to come, its
    // frame is the answer.
    size_t i = m.markCount;
    while (i > 0 && m.marks[i - 1].output > heard)
        --i;
    if (i == 0)
        return m.marks[0].frame;
    const PositionMark& mark = m.marks[i - 1];
    // The position may not run past the next mark, or past what has been mixed. With a mark of
    // output 1000 at frame 5000 and a 22050 Hz stream, hearing output 1441 gives 5000 + 441 *
    // 22050 / 44100, which truncates to 5220.
    const uint64_t limit = i < m.markCount ? m.marks[i].frame : m.frame;
    const uint64_t advanced =
        mark.frame + (heard - mark.output) * uint64_t(s.Facts().sampleRate) / kOutputRate;
    return std::min(advanced, limit);
}

void Mixer::Reposition(Stream& s, uint64_t frame, const std::unique_lock<std::mutex>&) {
    MixState& m = s.mix;
    // `playing` and the gains stay as they are, but an end that was mixed and not yet heard is
    // forgotten along with the marks.
    ++m.epoch;
    m.frame = frame;
    m.chunkOffset = 0;
    m.markCount = 0;
    m.ended = false;
    m.endPending = false;
}

void Mixer::SetVolume(Stream& s, float volume, const std::unique_lock<std::mutex>& held) {
    s.mix.volume = volume;
    RampGain(s.mix, held);
}

void Mixer::SetOwnGain(Stream& s, float gain, const std::unique_lock<std::mutex>& held) {
    MixState& m = s.mix;
    m.ownGain = gain;
    // Playing, or marked since the last Reposition, means the stream may be audible, so a jump
    // could click. Otherwise the gain is set directly and a ramp under way is cancelled.
    if (m.playing || m.markCount > 0) {
        RampGain(m, held);
        return;
    }
    m.gain = m.volume * m.ownGain;
    m.rampLeft = 0;
}

void Mixer::RampGain(MixState& m, const std::unique_lock<std::mutex>&) {
    // Starts from the gain reached so far, so a new target during a ramp causes no jump. From 1.0
    // to 0.5 over 441 frames, each step is about -0.00113.
    m.gainStep = (m.volume * m.ownGain - m.gain) / float(kRampFrames);
    m.rampLeft = kRampFrames;
}

void Mixer::SetMasterVolume(float volume, const std::unique_lock<std::mutex>&) {
    master_ = volume;
    masterStep_ = (master_ - masterGain_) / float(kRampFrames);
    masterRampLeft_ = kRampFrames;
}

float Mixer::SetVolumeAtOnce(Stream& s, float volume, const std::unique_lock<std::mutex>& held) {
    MixState& m = s.mix;
    if (!(m.gain > 0.0f)) {
        SetVolume(s, volume, held);
        return -1.0f;
    }
    m.volume = volume;
    // Taken before the gain is overwritten: going from a gain of 0.8 to 0.4 returns 0.5.
    const float factor = m.volume * m.ownGain / m.gain;
    m.gain = m.volume * m.ownGain;
    m.rampLeft = 0;
    return factor;
}

float Mixer::SetMasterVolumeAtOnce(float volume, const std::unique_lock<std::mutex>& held) {
    if (!(masterGain_ > 0.0f)) {
        SetMasterVolume(volume, held);
        return -1.0f;
    }
    // Divides by the gain in use, not by `master_`, which a running ramp has not reached yet.
    const float factor = volume / masterGain_;
    master_ = masterGain_ = volume;
    masterRampLeft_ = 0;
    return factor;
}

void Mixer::DropStaleChunks(Stream& s) {
    while (Chunk* c = s.Queue().Peek()) {
        if (c->epoch == s.mix.epoch)
            break;
        s.Queue().Pop();
    }
}

bool Mixer::Ready(uint32_t frames, const std::unique_lock<std::mutex>&) {
    for (Stream* s : streams_) {
        if (!s->mix.playing)
            continue;
        DropStaleChunks(*s);
        s->ChunksTaken(); // a decoder waiting for room after a seek may fill it now
        uint64_t available = 0;
        bool last = false;
        for (size_t i = 0; Chunk* c = s->Queue().Peek(i); ++i) {
            // The front chunk's consumed part no longer counts: 1024 frames at offset 1000 plus
            // another 1024 make 1048 available.
            available += c->outFrames - (i == 0 ? s->mix.chunkOffset : 0);
            last = last || c->last;
        }
        // A final chunk or a full queue passes even when short, because waiting would bring no
        // more frames.
        if (available < frames && !last && !s->Queue().Full())
            return false;
    }
    return true;
}

void Mixer::AddMark(MixState& m, uint64_t output) {
    // The array has a fixed size, so the oldest mark gives way to the new one.
    if (m.markCount == m.marks.size()) {
        std::move(m.marks.begin() + 1, m.marks.end(), m.marks.begin());
        --m.markCount;
    }
    m.marks[m.markCount++] = {output, m.frame};
}

void Mixer::MixStream(Stream& s, float* out, uint32_t frames, uint64_t firstOutput) {
    MixState& m = s.mix;
    AddMark(m, firstOutput);
    const int pcmChannels = s.Queue().PcmChannels();
    uint32_t written = 0;
    while (written < frames) {
        Chunk* c = s.Queue().Peek();
        if (!c || c->epoch != m.epoch)
            break; // the decoder is behind: this stream is silent for now
        const uint32_t take = std::min(c->outFrames - m.chunkOffset, frames - written);
        float* dst = out + size_t(written) * 2;
        uint32_t i = 0;
        for (; i < take && m.rampLeft > 0; ++i) {
            // The last step takes the target itself, so rounding in the summed steps does not
            // linger. Frames after the ramp go through the faster AddChunk below.
            m.gain = --m.rampLeft == 0 ? m.volume * m.ownGain : m.gain + m.gainStep;
            const StereoFrame f = ChunkFrame(*c, pcmChannels, m.chunkOffset + i);
            dst[2 * i] += f.left * m.gain;
            dst[2 * i + 1] += f.right * m.gain;
        }
        AddChunk(*c, pcmChannels, m.chunkOffset + i, take - i, dst + size_t(i) * 2, m.gain);
        m.chunkOffset += take;
        written += take;
        if (m.chunkOffset < c->outFrames) {
            // Scales the offset back to the stream's own rate: 512 of 2048 output frames made from
            // 1024 native ones is native frame 256.
            m.frame = c->nativeStart + uint64_t(m.chunkOffset) * c->nativeFrames / c->outFrames;
            continue;
        }
        m.frame = c->nativeStart + c->nativeFrames;
        // Read before Pop, which gives the chunk up.
        const bool last = c->last;
        s.Queue().Pop();
        m.chunkOffset = 0;
        if (last) {
            m.playing = false;
            m.ended = true;
            m.endPending = true;
            // The end is pinned to the output frame after the last sample; PostHeardEnds reports
            // it once the clock gets there.
            m.endOutputFrame = firstOutput + written;
            m.lengthKnown = true;
            m.exactLength = m.frame;
            AddMark(m, m.endOutputFrame);
            break;
        }
    }
    // With nothing written no second mark is needed, as the block's first mark already holds the
    // unchanged frame.
    if (written > 0 && m.markCount > 0 && m.marks[m.markCount - 1].output == firstOutput &&
        written < frames && !m.ended) {
        AddMark(m, firstOutput + written); // an underrun: the position stands still
    }
}

void Mixer::ApplyMaster(float* out, uint32_t frames) {
    uint32_t i = 0;
    // This ramp advances with the output even in silence, whereas a stream's ramp moves only with
    // frames mixed from it.
    for (; i < frames && masterRampLeft_ > 0; ++i) {
        masterGain_ = --masterRampLeft_ == 0 ? master_ : masterGain_ + masterStep_;
        out[2 * i] *= masterGain_;
        out[2 * i + 1] *= masterGain_;
    }
    if (masterGain_ == 1.0f)
        return; // x * 1 is x: full volume changes nothing
    Scale(out + size_t(i) * 2, size_t(frames - i) * 2, masterGain_);
}

void Mixer::Render(float* out, uint32_t frames, std::optional<uint32_t> heldAfter) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    {
        std::lock_guard lock(mutex_);
        // Shared by the streams, so their marks in this block start from the same output frame.
        const uint64_t first = mixed_;
        for (Stream* s : streams_) {
            DropStaleChunks(*s);
            if (s->mix.playing)
                MixStream(*s, out, frames, first);
            s->ChunksTaken();
        }
        ApplyMaster(out, frames);
        mixed_ += frames;
        if (heldAfter)
            clock_.Configure(*heldAfter, 0, true);
        clock_.OnMixed(mixed_);
        PostHeardEnds();
    }
    if (equalizer_)
        equalizer_->Process(out, frames);
}

std::optional<uint64_t> Mixer::PostHeardEnds() {
    const uint64_t heard = clock_.HeardFrame();
    std::optional<uint64_t> untilNext;
    for (Stream* s : streams_) {
        if (!s->mix.endPending)
            continue;
        if (heard >= s->mix.endOutputFrame) {
            // Cleared before the handler runs, so an end is reported once. Both callers hold the
            // lock.
            s->mix.endPending = false;
            onEnd_(s);
        } else {
            // Keeps the nearest end: with 10000 heard and ends at 10441 and 12000, the result is
            // 441.
            untilNext = std::min(untilNext.value_or(UINT64_MAX), s->mix.endOutputFrame - heard);
        }
    }
    return untilNext;
}

std::optional<uint64_t> Mixer::CheckEnds() {
    std::lock_guard lock(mutex_);
    return PostHeardEnds();
}

} // namespace quibaudio
