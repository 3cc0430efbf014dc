#pragma once

#include "platform/audio/FfmpegTypes.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/SourceState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace quibaudio {

// Limits of a network stream.
struct NetLimits {
    std::chrono::milliseconds connectTimeout{10000}; // connecting and each read
    std::chrono::milliseconds firstBackoff{500};     // doubles with every failed attempt
    int reconnectAttempts = 5;                       // 0.5 + 1 + 2 + 4 + 8 s of waiting
    int64_t probeBytes = 256 * 1024;                 // read to recognise the format
    size_t playlistBytes = 64 * 1024;                // of a playlist the station serves
};

// A live network stream: connects, follows a playlist the station serves one
// level, demuxes and decodes whatever audio arrives and hands it on as 16-bit
// stereo frames at 44 100 Hz, counted from 0 without end. A dropped
// connection is made again with back-off; a response of known length that
// was read to its end is the stream's end. A failure leaves the stream
// silent (Next waits until Abort) rather than ending it.
//
// FFmpeg may use only the protocols http, https, tls, tcp and crypto; a
// redirect elsewhere is refused.
class NetSource final : public FrameSource {
public:
    NetSource(std::string url, std::shared_ptr<SourceState> state, NetLimits limits = {});
    ~NetSource() override;
    NetSource(const NetSource&) = delete;
    NetSource& operator=(const NetSource&) = delete;

    bool Next(DecodedBlock& out) override;
    // A live stream cannot go back: the next block is numbered `frame` and
    // carries what arrives next.
    void Seek(uint64_t frame) override { next_ = frame; }
    void Abort() override;

private:
    enum class Read { Block, End, Lost };

    bool Connect(std::string& error);
    bool OpenIo(const std::string& url, AVIOContext*& io, std::string& error);
    bool OpenAudio(AVIOContext* io, std::string& error);
    void Disconnect();
    Read ReadBlock(DecodedBlock& out, std::string& error);
    bool Convert(const AVFrame& frame, DecodedBlock& out);
    void PollTitle();
    bool Reconnect(std::string& error);
    bool Wait(std::chrono::milliseconds delay);
    bool WaitForAbort();
    void ArmDeadline();
    static int InterruptCallback(void* self);

    std::string url_;
    std::shared_ptr<SourceState> state_;
    NetLimits limits_;

    FormatContextPtr format_;
    AVIOContext* io_ = nullptr; // owned; the format context borrows it
    CodecContextPtr codec_;
    SwrPtr toS16_;
    PacketPtr packet_;
    FramePtr frame_;
    int streamIndex_ = -1;
    bool knownLength_ = false; // the response had a length: its end is the stream's end
    bool playing_ = false;     // the current connection has delivered audio
    bool reconnect_ = false;   // the connection was lost after delivering audio
    std::string lostReason_;
    uint32_t failure_ = 0; // QUIB_NETFAIL_* of the last error
    bool draining_ = false;
    uint64_t next_ = 0;
    std::string lastIcyBlock_;

    std::atomic<bool> abort_{false};
    std::atomic<int64_t> deadlineNs_{0};
    std::mutex waitMutex_;
    std::condition_variable waitWake_;
};

} // namespace quibaudio
