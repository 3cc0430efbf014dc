#pragma once

#include "platform/audio/Equalizer.h"
#include "platform/audio/Fft.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullOutput.h"
#include "platform/audio/OutputClock.h"
#include "platform/audio/Stream.h"
#include "platform/audio/SyncDispatcher.h"
#include "platform/audio/quibaudio.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quibaudio {

// The state behind the C API: the device, the open streams and their
// handles. Every public method takes the API lock `api_` for its whole run
// and may be called from any thread; none calls user code with a lock held
// (end callbacks run on the SyncDispatcher's thread after the lock is
// released). Lock order: api_, then the mixer's lock, then a stream's own
// locks; the output and decoder threads never take api_.
class Library {
public:
    static Library& Instance();
    // A program that ends without BASS_Free still stops every thread first.
    // (Only then: the per-thread error text may already be gone at exit.)
    ~Library() {
        if (device_)
            Free();
    }

    int GetDevice();
    bool Init(int device);
    bool Start();
    bool Free();

    QuibHandle CreateStream(bool mem, const void* file, QuibBytes offset, QuibBytes length,
                            OpenerKind kind);
    // A stream over the caller's reader (BASS_StreamCreateFileUser); the procs' close runs
    // once on every path.
    QuibHandle CreateUserStream(uint32_t system, const QuibFileProcs* procs, void* user,
                                OpenerKind kind);
    // A network stream (NetSource); connects on a thread of its own.
    QuibHandle CreateUrlStream(const char* url);
    uint32_t NetStatus(QuibHandle h, char* reason, uint32_t size);
    uint32_t NetTitle(QuibHandle h, char* title, uint32_t size);
    uint32_t NetFailure(QuibHandle h);
    // Audio CDs (CdSource).
    QuibHandle CreateCdStream(const char* device, uint32_t track);
    uint32_t CdListTracks(const char* device, QuibCdTrack* tracks, uint32_t max);
    uint32_t CdDrive(uint32_t n, char* device, uint32_t size);
    bool FreeStream(QuibHandle h);
    bool Play(QuibHandle h, bool restart);
    bool Stop(QuibHandle h);
    uint32_t IsActive(QuibHandle h);
    QuibBytes Position(QuibHandle h, uint32_t mode);
    QuibBytes Length(QuibHandle h, uint32_t mode);
    bool SetPosition(QuibHandle h, QuibBytes pos, uint32_t mode);
    double Bytes2Seconds(QuibHandle h, int64_t bytes);
    bool GetAttribute(QuibHandle h, uint32_t attrib, float* value);
    bool SetAttribute(QuibHandle h, uint32_t attrib, float value);
    float GetVolume();
    bool SetVolume(float volume);
    QuibSyncHandle SetSync(QuibHandle h, uint32_t type, QuibSyncProc* proc, void* user);
    uint32_t Level(QuibHandle h);
    uint32_t Data(QuibHandle h, void* buffer, uint32_t length);
    bool Info(QuibHandle h, QuibChannelInfo* info);
    uint32_t CodecName(QuibHandle h, char* name, uint32_t size);
    QuibBytes FilePosition(QuibHandle h, uint32_t mode);

    // Real output devices, and moving the output to another while streams play.
    uint32_t DeviceCount();
    const char* DeviceName(uint32_t device);
    bool MoveOutput(int device);

    // The equaliser on the mix; it keeps its settings across Free and Init.
    Equalizer& Eq() { return equalizer_; }

    // Test controls of the null output.
    bool NullSetManualClock(bool manual);
    uint32_t NullRender(uint32_t frames);
    bool NullWaitSyncs();
    bool NullSetLatency(uint32_t frames);
    bool NullStartCapture(uint32_t maxFrames);
    uint32_t NullTakeCapture(float* out, uint32_t maxFrames);
    uint64_t MixedFrames();

private:
    struct Device {
        int number = 0;
        OutputClock clock;
        std::shared_ptr<SyncDispatcher> syncs; // shared with a BASS_StreamFree that waits
        std::shared_ptr<ChunkSignal> chunks;   // shared with the streams' decoder threads
        std::unique_ptr<Mixer> mixer;
        std::unique_ptr<Output> output;
        NullOutput* null = nullptr; // the output, when it is the null device
    };

    Stream* Find(QuibHandle h);
    // Runs fn on the stream of handle h with the API lock held; `missing` when there is no
    // such stream (the last error says so). The lock is held for the whole of fn.
    template <class Result, class Fn> Result WithStream(QuibHandle h, Result missing, Fn&& fn) {
        std::lock_guard lock(api_);
        Stream* s = Find(h);
        return s ? static_cast<Result>(fn(*s)) : missing;
    }
    // Gives the stream a handle and hands it to the mixer.
    QuibHandle AddStream(std::unique_ptr<Stream> stream);
    NullOutput* Null();
    // Under the API lock, `use(null output)`, or `none` when the device is another one.
    template <typename Result, typename Use> Result WithNull(Result none, Use use) {
        std::lock_guard lock(api_);
        NullOutput* null = Null();
        return null ? use(*null) : none;
    }
    void RunSyncs(QuibHandle h);
    uint64_t HeardFrame(Stream& s, uint64_t* epoch);

    std::mutex api_;
    Equalizer equalizer_; // before device_: the mixer borrows it
    std::unique_ptr<Device> device_;
    std::map<QuibHandle, std::unique_ptr<Stream>> streams_;
    QuibHandle nextHandle_ = 1;
    QuibSyncHandle nextSync_ = 1;
    std::vector<std::string> deviceNames_; // as of the last DeviceCount
    Fft fft_;
    std::vector<int16_t> scratch_;
};

} // namespace quibaudio
