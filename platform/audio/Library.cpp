/*
 * Carries out the API calls on one process-wide Library, which owns the current output device and
 * the streams by handle. A call that moves or starts a stream changes its mix state under the
 * mixer's lock, then releases that lock before it asks the decoder to seek and the output to
 * discard what it holds. The epoch read under the lock travels with the seek request and so ties
 * it to that change. Ends of streams come back the other way: the mixer posts a handle to the
 * dispatcher, which calls RunSyncs. Init must succeed before streams can be created, and Free
 * takes device and streams away together.
 */
#include "platform/audio/Library.h"

#include "platform/audio/LastError.h"
#include "platform/audio/ProcsInput.h"
#include "platform/audio/PulseOutput.h"
#include "platform/audio/SdlOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quibaudio {

namespace {

// How long a level or data query waits for a decoder that is just starting
// or seeking (on the caller's thread).
constexpr std::chrono::milliseconds kDataWait{100};
// The window Level takes its peaks from: at 44100 Hz, 44100 * 20 / 1000 = 882 frames.
constexpr uint32_t kLevelMilliseconds = 20;
// The upper bound SetAttribute accepts for a stream's own gain. The error text there spells out
// 16, so the two change together.
constexpr float kMaxOwnGain = 16.0f;

bool Fail(std::string text) {
    SetLastError(std::move(text));
    return false;
}

// Records why a call failed and gives the call's error result.
template <typename T> T FailWith(T result, std::string text) {
    SetLastError(std::move(text));
    return result;
}

// The default output goes straight to the sound server (PulseAudio, or
// PipeWire's PulseAudio service), which reports its latency; SDL serves a
// numbered device, a driver named in SDL_AUDIODRIVER, and a machine without a
// sound server.
bool ServesDefaultOutput(int number) {
    if (number != QUIB_DEVICE_DEFAULT)
        return false;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // An empty variable counts as unset. A name such as "alsa" matches neither server and leaves
    // the default device to SDL.
    return !driver || !*driver || std::strcmp(driver, "pulseaudio") == 0 ||
           std::strcmp(driver, "pipewire") == 0;
}

// The started output of a sound device: the server's own for the default device, SDL
// for the others and when there is no server; null (the reason in LastError) if none
// starts.
std::unique_ptr<Output> StartOutput(Mixer& mixer, OutputClock& clock, int number) {
    if (ServesDefaultOutput(number)) {
        auto server = std::make_unique<PulseOutput>(mixer);
        if (server->Start())
            return server;
        if (server->ServerHung())
            return nullptr; // SDL would wait for the same server without end
        // SDL gets its turn now, so a reason left by the first attempt must not outlive a start
        // that succeeds after all.
        ClearLastError();
    }
    auto sdl = std::make_unique<SdlOutput>(mixer, clock, number);
    if (!sdl->Start())
        return nullptr;
    return sdl;
}

// Prints the reason the failed start left on this thread and keeps it set for the caller. It
// returns false so that Init can pass the result straight on.
bool ReportNoOutput() {
    std::fprintf(stderr,
                 "quibaudio: cannot open the sound output: %s; set QUIB_AUDIO_DEVICE=0 to run "
                 "without sound\n",
                 LastError());
    return false;
}

// Reads the device number to use from the environment, falling back to the default device for
// anything that is not wholly a number in range.
int DeviceFromEnvironment() {
    const char* value = std::getenv("QUIB_AUDIO_DEVICE");
    if (!value || !*value)
        return QUIB_DEVICE_DEFAULT;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The text must be used up to its end: "12" gives 12, while "2x" stops at the x and gives the
    // default. A number too large for long comes back from strtol as its limit and fails the range
    // test, so the cast to int cannot lose digits.
    return (*end == '\0' && n >= -1 && n < 1000) ? int(n) : QUIB_DEVICE_DEFAULT;
}

// The exact length once the decoder has met the end, the file's own figure before that.
// The caller holds the mixer's lock.
uint64_t LengthFrames(const Stream& s) {
    return s.mix.lengthKnown ? s.mix.exactLength : s.Facts().lengthFrames;
}

// Whether a change to `s` may drop what the output holds: nothing else is heard from it.
// The caller holds the mixer's lock.
bool NoOtherStreamHeard(const std::map<QuibHandle, std::unique_ptr<Stream>>& streams,
                        const Stream& s) {
    // The stream itself is skipped by address, so a lone stream gives true whatever its own state
    // is.
    return std::none_of(streams.begin(), streams.end(), [&](const auto& entry) {
        return entry.second.get() != &s && entry.second->mix.Active();
    });
}

} // namespace

// The object is built on the first call, and the language makes that safe when several threads
// arrive at once.
Library& Library::Instance() {
    static Library library;
    return library;
}

// The map keeps ownership. Free and FreeStream take streams out under the API lock, so the pointer
// is good only while the caller holds that lock.
Stream* Library::Find(QuibHandle h) {
    auto it = streams_.find(h);
    if (it == streams_.end()) {
        SetLastError("no stream with handle " + std::to_string(h));
        return nullptr;
    }
    return it->second.get();
}

NullOutput* Library::Null() {
    if (!device_ || !device_->null) {
        SetLastError("the null output is not in use");
        return nullptr;
    }
    return device_->null;
}

// Before Init this answers with the number the environment asks for, so a caller can pass it on to
// Init.
int Library::GetDevice() {
    std::lock_guard lock(api_);
    return device_ ? device_->number : DeviceFromEnvironment();
}

// Builds the whole device in a local and moves it into device_ only once its output has started.
// Any failure on the way therefore leaves the library uninitialised, and Init can be called again.
bool Library::Init(int number) {
    std::lock_guard lock(api_);
    ClearLastError();
    if (device_)
        return Fail("the audio library is already initialised");
    auto device = std::make_unique<Device>();
    device->number = number;
    device->chunks = std::make_shared<ChunkSignal>();
    device->syncs = std::make_shared<SyncDispatcher>([this](QuibHandle h) { RunSyncs(h); });
    // The mixer's end report keeps this plain pointer, so the dispatcher has to live as long as
    // the mixer can run; the Device holds both. The report posts the handle, not the stream,
    // because the stream may be freed before RunSyncs looks it up.
    SyncDispatcher* syncs = device->syncs.get();
    // The equalizer belongs to the library and carries over from one Init to the next, so its
    // state is reset before the new mixer receives it.
    equalizer_.ResetState();
    device->mixer = std::make_unique<Mixer>(
        device->clock, [syncs](Stream* s) { syncs->Post(s->handle); }, &equalizer_);
    if (number == QUIB_DEVICE_NULL) {
        auto null = std::make_unique<NullOutput>(*device->mixer, device->clock, *device->chunks);
        // Taken before the move: the output pointer then owns the object, and this one only gives
        // the Null calls access to its own type.
        device->null = null.get();
        device->output = std::move(null);
        if (!device->output->Start())
            return ReportNoOutput();
    } else {
        device->output = StartOutput(*device->mixer, device->clock, number);
        if (!device->output)
            return ReportNoOutput();
    }
    device_ = std::move(device);
    return true;
}

// Refreshes the list that DeviceName reads. Replacing it also ends the life of the name pointers
// DeviceName gave out earlier.
uint32_t Library::DeviceCount() {
    std::lock_guard lock(api_);
    deviceNames_ = SdlOutputDeviceNames();
    return uint32_t(deviceNames_.size());
}

const char* Library::DeviceName(uint32_t device) {
    std::lock_guard lock(api_);
    // Device numbers start at 1: device 1 is entry 0 of the list, and 0 is refused. The bound is
    // the list from the last DeviceCount call, not the devices present now.
    if (device < 1 || device > deviceNames_.size())
        return FailWith<const char*>(nullptr, "no output device " + std::to_string(device));
    return deviceNames_[device - 1].c_str();
}

bool Library::MoveOutput(int number) {
    std::lock_guard lock(api_);
    if (!device_)
        return Fail("the audio library is not initialised");
    if (number == QUIB_DEVICE_NULL || device_->number == QUIB_DEVICE_NULL)
        return Fail("the null output cannot be moved to or from");
    if (number < QUIB_DEVICE_DEFAULT)
        return Fail("no output device " + std::to_string(number));
    // One output at a time runs the mixer: the old one stops before the new one starts,
    // and the streams go on from where the mix stood.
    device_->output.reset();
    if (auto output = StartOutput(*device_->mixer, device_->clock, number)) {
        device_->output = std::move(output);
        device_->number = number;
        return true;
    }
    // Copied as text, because restarting the old device may clear or replace what LastError points
    // to.
    const std::string reason = LastError();
    // Goes back to the device in use before. If that fails too, output stays null while the
    // library remains initialised, which is why other methods test output before using it.
    device_->output = StartOutput(*device_->mixer, device_->clock, device_->number);
    return Fail(reason);
}

// Init has already started the output, so this only reports whether there is a device.
bool Library::Start() {
    std::lock_guard lock(api_);
    return device_ ? true : Fail("the audio library is not initialised");
}

// Takes the device and the streams out of the library under the API lock, so other calls see it
// released at once, then stops everything without that lock.
bool Library::Free() {
    std::unique_ptr<Device> device;
    std::map<QuibHandle, std::unique_ptr<Stream>> streams;
    {
        std::lock_guard lock(api_);
        if (!device_)
            return Fail("the audio library is not initialised");
        // End callbacks run on the dispatcher's thread, which Free has to stop; from there it
        // would be waiting for itself.
        if (device_->syncs->OnThisThread())
            return Fail("BASS_Free cannot be called from an end callback");
        device = std::move(device_);
        streams = std::move(streams_);
    }
    // Outside the API lock: a running end callback may still call in (and
    // find the library released) while the threads are stopped.
    device->output.reset();
    // The mixer still points to these streams, but nothing runs it once the output is gone, so
    // they need not be removed one by one. The device, with its mixer and dispatcher, goes last.
    for (auto& [handle, stream] : streams)
        stream->Shutdown();
    streams.clear();
    device.reset();
    return true;
}

QuibHandle Library::CreateStream(bool mem, const void* file, QuibBytes offset, QuibBytes length,
                                 OpenerKind kind) {
    ClearLastError();
    if (mem || !file || offset != 0 || length != 0) {
        SetLastError("only whole files can be opened (not memory, offset or length)");
        return 0;
    }
    {
        // Refuses early, before any file is opened. The lock is not held during Stream::Open, so a
        // slow file does not hold up other calls, and AddStream has to check the device again.
        std::lock_guard lock(api_);
        if (!device_) {
            SetLastError("the audio library is not initialised");
            return 0;
        }
    }
    std::string error;
    // From here `file` is read as a path in chars.
    std::unique_ptr<Stream> stream = Stream::Open(static_cast<const char*>(file), kind, error);
    if (!stream) {
        SetLastError(error);
        return 0;
    }
    return AddStream(std::move(stream));
}

QuibHandle Library::CreateUserStream(uint32_t system, const QuibFileProcs* procs, void* user,
                                     OpenerKind kind) {
    ClearLastError();
    std::string error;
    std::unique_ptr<ByteInput> input = OpenProcsInput(procs, user, error);
    if (!input) {
        SetLastError(error);
        return 0;
    }
    // From here on a failure closes the reader by dropping the input.
    if (system != QUIB_STREAMFILE_NOBUFFER) {
        SetLastError("only unbuffered file procs are supported");
        return 0;
    }
    {
        std::lock_guard lock(api_);
        if (!device_) {
            SetLastError("the audio library is not initialised");
            return 0;
        }
    }
    std::unique_ptr<Stream> stream = Stream::Open(std::move(input), kind, error);
    if (!stream) {
        SetLastError(error);
        return 0;
    }
    return AddStream(std::move(stream));
}

// Gives an opened stream its handle and makes it known to the mixer and the map. If the library
// was released in the meantime, the stream is destroyed on return and the result is 0.
QuibHandle Library::AddStream(std::unique_ptr<Stream> stream) {
    std::lock_guard lock(api_);
    if (!device_) {
        SetLastError("the audio library was released while the stream was opened");
        return 0;
    }
    const QuibHandle h = nextHandle_++;
    // 0 is the error result of the create calls and so can never be a handle; a counter that wraps
    // round goes on at 1.
    if (nextHandle_ == 0)
        nextHandle_ = 1;
    // Handle and signal are set before the mixer gets the stream, since its end report reads the
    // handle.
    stream->handle = h;
    stream->SetChunkSignal(device_->chunks);
    {
        // The API lock comes first and the mixer's second, as in FreeStream and IsActive. Taking
        // them the other way round anywhere could deadlock.
        auto held = device_->mixer->Lock();
        device_->mixer->Add(stream.get(), held);
    }
    // Moving the owner does not move the stream, so the address given to the mixer stays good.
    streams_.emplace(h, std::move(stream));
    return h;
}

bool Library::FreeStream(QuibHandle h) {
    std::unique_ptr<Stream> stream;
    std::shared_ptr<SyncDispatcher> syncs;
    {
        std::lock_guard lock(api_);
        auto it = streams_.find(h);
        if (it == streams_.end())
            return Fail("no stream with handle " + std::to_string(h));
        {
            // Once this lock is released the mix no longer reads the stream, so it can be shut
            // down and destroyed.
            auto held = device_->mixer->Lock();
            device_->mixer->Remove(it->second.get(), held);
        }
        stream = std::move(it->second);
        streams_.erase(it);
        // A callback that frees a stream is itself running on the dispatcher's thread and would
        // wait for its own end, so syncs stays null there. Otherwise the shared pointer keeps the
        // dispatcher alive even if Free runs before the wait below.
        if (!device_->syncs->OnThisThread())
            syncs = device_->syncs;
    }
    // Done without the API lock, so other calls need not wait for the stream to stop.
    stream->Shutdown();
    // End callbacks copied before the stream left the list may still run:
    // once this returns, none of the stream's callbacks runs any more, so the
    // caller may free what their user value points to.
    if (syncs)
        syncs->WaitNotRunning(h);
    return true;
}

// Starts a stream or resumes it where it stood. One that has ended starts again from frame 0 even
// without `restart`, and one already active is left alone unless `restart` is set.
bool Library::Play(QuibHandle h, bool restart) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        Mixer& mixer = *device_->mixer;
        bool seek = false;
        bool discard = false;
        uint64_t epoch = 0;
        {
            auto held = mixer.Lock();
            MixState& m = s.mix;
            if (m.Active() && !restart)
                return true;
            if (restart || m.ended) {
                mixer.Reposition(s, 0, held);
                seek = true;
            }
            m.playing = true;
            m.markCount = 0;
            // Read after Reposition and under the same lock, so that the seek request below
            // carries the epoch belonging to the new position.
            epoch = m.epoch;
            discard = NoOtherStreamHeard(streams_, s);
        }
        if (seek)
            s.RequestSeek(epoch, 0);
        else
            s.EnsureDecoding();
        // What the output still holds (silence, or the tail of a stopped stream) would
        // delay the start.
        if (discard && device_->output)
            device_->output->Discard();
        return true;
    });
}

// Stops a stream at the frame being heard rather than the frame last mixed, so that a later Play
// resumes without a gap. A stream that is not active counts as a success.
bool Library::Stop(QuibHandle h) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        Mixer& mixer = *device_->mixer;
        bool seek = false;
        bool discard = false;
        uint64_t epoch = 0;
        uint64_t frame = 0;
        {
            auto held = mixer.Lock();
            MixState& m = s.mix;
            if (!m.Active())
                return true;
            // A stream ramped down to silence before the stop (a pause) lets its fade
            // play out.
            discard = m.volume > 0.0f && NoOtherStreamHeard(streams_, s);
            frame = mixer.HeardFrame(s, held);
            m.playing = false;
            // With 48000 frames mixed and frame 43200 being heard, resuming at 48000 would skip
            // 4800 frames nobody heard; the stream goes back to 43200 instead. A pending end
            // forces the same step even when the two frames agree.
            if (frame != m.frame || m.endPending) {
                // The output still held frames past the heard one: play them again
                // on resume.
                mixer.Reposition(s, frame, held);
                seek = true;
            }
            m.markCount = 0;
            epoch = m.epoch;
        }
        if (seek)
            s.RequestSeek(epoch, frame);
        if (discard && device_->output)
            device_->output->Discard();
        return true;
    });
}

uint32_t Library::IsActive(QuibHandle h) {
    std::lock_guard lock(api_);
    auto it = streams_.find(h);
    // An unknown or freed handle simply counts as stopped, and no error is recorded.
    if (it == streams_.end())
        return QUIB_ACTIVE_STOPPED;
    auto held = device_->mixer->Lock();
    const MixState& m = it->second->mix;
    return m.Active() ? QUIB_ACTIVE_PLAYING : QUIB_ACTIVE_STOPPED;
}

// Takes the mixer's lock itself, so the callers do not hold it. Frame and epoch are read under one
// lock and belong together, as History().Copy needs them.
uint64_t Library::HeardFrame(Stream& s, uint64_t* epoch) {
    auto held = device_->mixer->Lock();
    if (epoch)
        *epoch = s.mix.epoch;
    return device_->mixer->HeardFrame(s, held);
}

QuibBytes Library::Position(QuibHandle h, uint32_t mode) {
    return WithStream<QuibBytes>(h, QUIB_BYTES_ERROR, [&](Stream& s) -> QuibBytes {
        if (mode != QUIB_POS_BYTE)
            return FailWith(QUIB_BYTES_ERROR, "unknown position mode");
        // At 4 bytes a frame, heard frame 44100 is reported as byte 176400.
        return HeardFrame(s, nullptr) * s.BytesPerFrame();
    });
}

QuibBytes Library::Length(QuibHandle h, uint32_t mode) {
    return WithStream<QuibBytes>(h, QUIB_BYTES_ERROR, [&](Stream& s) -> QuibBytes {
        if (mode != QUIB_POS_BYTE)
            return FailWith(QUIB_BYTES_ERROR, "unknown length mode");
        // LengthFrames reads mix state that changes when the decoder meets the end, so the answer
        // for the same stream can differ between two calls.
        auto held = device_->mixer->Lock();
        return LengthFrames(s) * s.BytesPerFrame();
    });
}

bool Library::SetPosition(QuibHandle h, QuibBytes pos, uint32_t mode) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        if (mode != QUIB_POS_BYTE)
            return Fail("unknown position mode");
        if (s.Facts().info.flags & QUIB_INFO_LIVE)
            return Fail("a live stream cannot seek");
        // Rounds down to a whole frame: at 4 bytes a frame, byte 10 becomes frame 2.
        const uint64_t frame = pos / s.BytesPerFrame();
        uint64_t epoch = 0;
        bool discard = false;
        {
            auto held = device_->mixer->Lock();
            const uint64_t length = LengthFrames(s);
            // A position equal to the length is allowed and means the very end.
            if (frame > length)
                return Fail("position " + std::to_string(pos) + " beyond the length " +
                            std::to_string(length * s.BytesPerFrame()));
            // A stream whose last frames are still in the device counts as
            // playing: it plays on from the new position.
            const bool active = s.mix.Active();
            device_->mixer->Reposition(s, frame, held);
            s.mix.playing = active;
            epoch = s.mix.epoch;
            // For a stream that is not active no discard is asked here; Play decides on that when
            // it starts the stream.
            discard = active && NoOtherStreamHeard(streams_, s);
        }
        s.RequestSeek(epoch, frame);
        if (discard && device_->output)
            device_->output->Discard();
        return true;
    });
}

double Library::Bytes2Seconds(QuibHandle h, int64_t bytes) {
    return WithStream<double>(h, -1.0, [&](Stream& s) -> double {
        // 176400 bytes at 44100 Hz and 4 bytes a frame give 1.0 second.
        return double(bytes) / (double(s.Facts().sampleRate) * s.BytesPerFrame());
    });
}

bool Library::GetAttribute(QuibHandle h, uint32_t attrib, float* value) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        if ((attrib != QUIB_ATTRIB_VOL && attrib != QUIB_ATTRIB_GAIN) || !value)
            return Fail("unknown attribute " + std::to_string(attrib));
        auto held = device_->mixer->Lock();
        *value = attrib == QUIB_ATTRIB_VOL ? s.mix.volume : s.mix.ownGain;
        return true;
    });
}

// Sets a stream's own gain or its volume. The gain goes straight to the mixer, while a volume
// change also tries to reach the sound already waiting in the output.
bool Library::SetAttribute(QuibHandle h, uint32_t attrib, float value) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        if (attrib == QUIB_ATTRIB_GAIN) {
            // Written as a negated test so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(value >= 0.0f && value <= kMaxOwnGain))
                return Fail("a stream's own gain must be within 0..16");
            auto held = device_->mixer->Lock();
            device_->mixer->SetOwnGain(s, value, held);
            return true;
        }
        if (attrib != QUIB_ATTRIB_VOL)
            return Fail("unknown attribute " + std::to_string(attrib));
        // Volume has no upper limit here, but NaN and infinity are refused.
        if (!(value >= 0.0f) || !std::isfinite(value))
            return Fail("a volume must be 0 or more");
        Mixer& mixer = *device_->mixer;
        bool remix = false;
        uint64_t frame = 0;
        uint64_t epoch = 0;
        // What the output holds is rescaled (the change heard at once) when this stream is
        // all there is to hear in it. Held at gain 0 it is silence that no factor
        // rescales: the stream is mixed again from the heard frame instead.
        const auto change = [&](bool rescalable) {
            auto held = mixer.Lock();
            MixState& m = s.mix;
            // Sound from other streams in the output must not be rescaled with this one, so then
            // the new volume applies only to what is mixed from now on. The same holds for a
            // stream that is not playing.
            if (!rescalable || !m.playing || !NoOtherStreamHeard(streams_, s)) {
                mixer.SetVolume(s, value, held);
                return -1.0f;
            }
            if (m.gain > 0.0f)
                return mixer.SetVolumeAtOnce(s, value, held);
            // Going from silence to an audible volume: the position moves back to the heard frame
            // here, while the seek and the discard wait until the mixer's lock is released.
            if (value > 0.0f && m.markCount > 0) {
                frame = mixer.HeardFrame(s, held);
                mixer.Reposition(s, frame, held);
                epoch = m.epoch;
                remix = true;
            }
            mixer.SetVolume(s, value, held);
            return -1.0f;
        };
        // Without an output, as after a failed move, nothing is held that could be rescaled, but
        // the volume must still be stored.
        if (!device_->output) {
            change(false);
            return true;
        }
        device_->output->ChangeGain(change);
        // `change` fills in remix, frame and epoch by reference, so this step counts on ChangeGain
        // having run it before returning.
        if (remix) {
            s.RequestSeek(epoch, frame);
            device_->output->Discard();
        }
        return true;
    });
}

float Library::GetVolume() {
    std::lock_guard lock(api_);
    // -1 lies outside the 0..1 that SetVolume accepts, so it cannot be mistaken for a volume.
    if (!device_)
        return FailWith(-1.0f, "the audio library is not initialised");
    auto held = device_->mixer->Lock();
    return device_->mixer->MasterVolume(held);
}

bool Library::SetVolume(float volume) {
    std::lock_guard lock(api_);
    if (!device_)
        return Fail("the audio library is not initialised");
    if (!(volume >= 0.0f && volume <= 1.0f))
        return Fail("the master volume must be within 0..1");
    Mixer& mixer = *device_->mixer;
    // The master volume applies to the whole mix, so unlike a stream's volume it needs no check
    // for other streams before rescaling what the output holds.
    const auto change = [&](bool rescalable) {
        auto held = mixer.Lock();
        if (rescalable)
            return mixer.SetMasterVolumeAtOnce(volume, held);
        mixer.SetMasterVolume(volume, held);
        return -1.0f;
    };
    if (device_->output)
        device_->output->ChangeGain(change);
    else
        change(false);
    return true;
}

QuibSyncHandle Library::SetSync(QuibHandle h, uint32_t type, QuibSyncProc* proc, void* user) {
    return WithStream<QuibSyncHandle>(h, 0, [&](Stream& s) -> QuibSyncHandle {
        if (type != QUIB_SYNC_END || !proc) {
            SetLastError("only end syncs with a callback are supported");
            return 0;
        }
        const QuibSyncHandle sync = nextSync_++;
        // Appended at the back, so callbacks run in the order they were set. The user pointer must
        // stay good until FreeStream has returned.
        s.syncs.push_back({sync, proc, user});
        return sync;
    });
}

// Called by the dispatcher for a posted handle. It copies the callbacks under the API lock and
// runs them without it, so a callback may call the library, even to free its own stream; the copy
// keeps the loop valid, and the remaining entries still run.
void Library::RunSyncs(QuibHandle h) {
    std::vector<SyncEntry> syncs;
    {
        std::lock_guard lock(api_);
        auto it = streams_.find(h);
        if (it == streams_.end())
            return; // freed before its end was reported
        syncs = it->second->syncs;
    }
    for (const SyncEntry& e : syncs)
        e.proc(e.handle, h, 0, e.user);
}

// Gives the peaks of the 20 ms starting at the heard frame, the first channel in the low 16 bits
// and the second in the high ones. Peaks of 1000 and 2000 give 1000 + 2000 * 65536 = 131073000.
uint32_t Library::Level(QuibHandle h) {
    return WithStream<uint32_t>(h, QUIB_DWORD_ERROR, [&](Stream& s) -> uint32_t {
        {
            auto held = device_->mixer->Lock();
            if (!s.mix.Active())
                return FailWith(QUIB_DWORD_ERROR, "the stream is not playing");
        }
        uint64_t epoch = 0;
        const uint64_t from = HeardFrame(s, &epoch);
        const int channels = s.Facts().channels;
        const size_t frames = size_t(s.Facts().sampleRate) * kLevelMilliseconds / 1000;
        scratch_.resize(frames * channels);
        s.History().Copy(epoch, from, frames, scratch_.data(), kDataWait);
        uint32_t peak[2] = {0, 0};
        for (size_t f = 0; f < frames; ++f) {
            // Channels past the second are left out of the peaks.
            for (int c = 0; c < std::min(channels, 2); ++c) {
                // Widened to int first, so that -32768 can be negated; its 32768 still fits in 16
                // bits.
                const int v = scratch_[f * channels + c];
                peak[c] = std::max<uint32_t>(peak[c], uint32_t(v < 0 ? -v : v));
            }
        }
        // Mono reports the same peak on both sides.
        if (channels == 1)
            peak[1] = peak[0];
        return peak[0] | peak[1] << 16;
    });
}

uint32_t Library::Data(QuibHandle h, void* buffer, uint32_t length) {
    return WithStream<uint32_t>(h, QUIB_DWORD_ERROR, [&](Stream& s) -> uint32_t {
        if (!buffer)
            return FailWith(QUIB_DWORD_ERROR, "no buffer");
        const bool fft = length == QUIB_DATA_FFT1024;
        // A length with its top bit set is a request code, not a byte count, and just the one code
        // is known here.
        if (!fft && (length & 0x80000000u))
            return FailWith(QUIB_DWORD_ERROR, "unknown data request " + std::to_string(length));
        // Unlike Level, this also serves a stream that is not playing, so its decoder may have to
        // be started first.
        s.EnsureDecoding();
        uint64_t epoch = 0;
        const uint64_t from = HeardFrame(s, &epoch);
        const int channels = s.Facts().channels;
        const size_t samples = fft ? size_t(Fft::kSize) * channels : length / 2;
        // Rounds up to whole frames. A length of 7 bytes gives 3 samples; in stereo that is (3 +
        // 1) / 2 = 2 frames read, of which 3 samples, 6 bytes, are copied and reported.
        const size_t frames = (samples + channels - 1) / channels;
        scratch_.resize(frames * channels);
        s.History().Copy(epoch, from, frames, scratch_.data(), kDataWait);
        if (fft) {
            fft_.Spectrum(scratch_.data(), channels, static_cast<float*>(buffer));
            // The result is a size in bytes, and the caller's buffer must have room for kBins
            // floats.
            return Fft::kBins * sizeof(float);
        }
        std::memcpy(buffer, scratch_.data(), samples * 2);
        return uint32_t(samples * 2);
    });
}

bool Library::Info(QuibHandle h, QuibChannelInfo* info) {
    return WithStream<bool>(h, false, [&](Stream& s) -> bool {
        if (!info)
            return Fail("no information block");
        *info = s.Facts().info;
        return true;
    });
}

// Copies as much of the name as fits, with its terminator, and returns the full length. A
// four-letter name with size 4 is cut to three letters and still returns 4, so a result of at
// least `size` means it was cut. A null name or a size of 0 just asks for the length.
uint32_t Library::CodecName(QuibHandle h, char* name, uint32_t size) {
    return WithStream<uint32_t>(h, 0, [&](Stream& s) -> uint32_t {
        const std::string& codec = s.Facts().codecName;
        if (name && size > 0) {
            const size_t n = std::min<size_t>(codec.size(), size - 1);
            std::memcpy(name, codec.data(), n);
            name[n] = '\0';
        }
        return uint32_t(codec.size());
    });
}

QuibBytes Library::FilePosition(QuibHandle h, uint32_t mode) {
    return WithStream<QuibBytes>(h, QUIB_BYTES_ERROR, [&](Stream& s) -> QuibBytes {
        if (mode != QUIB_FILEPOS_END)
            return FailWith(QUIB_BYTES_ERROR, "unknown file position mode");
        return s.Facts().fileBytes;
    });
}

bool Library::NullSetManualClock(bool manual) {
    return WithNull(false, [&](NullOutput& null) {
        null.SetManualClock(manual);
        return true;
    });
}

uint32_t Library::NullRender(uint32_t frames) {
    return WithNull(0u, [&](NullOutput& null) { return null.Render(frames); });
}

// Waits until the dispatcher has no callbacks left to run. The wait is outside the API lock
// because RunSyncs needs that lock to finish.
bool Library::NullWaitSyncs() {
    SyncDispatcher* syncs = nullptr;
    {
        std::lock_guard lock(api_);
        if (!Null())
            return false;
        syncs = device_->syncs.get();
        if (syncs->OnThisThread())
            return Fail("cannot wait for the end callbacks from inside one");
    }
    syncs->WaitIdle();
    return true;
}

bool Library::NullSetLatency(uint32_t frames) {
    return WithNull(false, [&](NullOutput& null) {
        null.SetLatency(frames);
        return true;
    });
}

bool Library::NullStartCapture(uint32_t maxFrames) {
    return WithNull(false, [&](NullOutput& null) {
        null.StartCapture(maxFrames);
        return true;
    });
}

uint32_t Library::NullTakeCapture(float* out, uint32_t maxFrames) {
    // With no buffer nothing is taken from the capture, and the count is 0.
    return WithNull(0u,
                    [&](NullOutput& null) { return out ? null.TakeCapture(out, maxFrames) : 0u; });
}

uint64_t Library::MixedFrames() {
    std::lock_guard lock(api_);
    // The clock belongs to the device, not to its output, so the count is not restarted by
    // MoveOutput. Without a device the answer is 0, and no error is recorded.
    return device_ ? device_->clock.Mixed() : 0;
}

} // namespace quibaudio
