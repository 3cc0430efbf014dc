/*
 * Turns a network address into numbered blocks of 16-bit stereo audio, using FFmpeg to fetch,
 * demux and decode. Next drives everything: with no open format context it connects, then it pulls
 * blocks until the stream ends or is lost. Blocking FFmpeg calls are bounded by a deadline that
 * has to be armed just before them, and the interrupt callback also watches the abort flag, so
 * Abort can cut them short from another thread. Connection state is torn down and rebuilt as a
 * unit, while the frame counter runs on across reconnects. Status, failure code and titles go out
 * through the shared SourceState.
 */
#include "platform/audio/NetSource.h"

#include "platform/audio/MediaFile.h"
#include "platform/audio/OutputClock.h"
#include "platform/audio/StationUrl.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <array>

namespace quibaudio {

namespace {

// Applied twice: to the connection OpenIo makes, and to the format context, so the demuxer is held
// to the same list.
constexpr const char* kProtocols = "http,https,tls,tcp,crypto";
// Formats stations send; none of them opens other files or addresses.
constexpr const char* kDemuxers = "mp3,aac,ogg,flac,wav,matroska,mov,asf,mpegts,loas";

// AV_OPT_SEARCH_CHILDREN reaches the options of the protocol beneath the AVIOContext, where HTTP
// keeps its response details. A missing option reads as an empty string.
std::string OptionText(void* object, const char* name) {
    uint8_t* value = nullptr;
    if (av_opt_get(object, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    // av_opt_get hands over an allocated copy, so it is freed once the text is taken.
    av_free(value);
    return text;
}

bool IsHttpScheme(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

NetSource::NetSource(std::string url, std::shared_ptr<SourceState> state, NetLimits limits)
    : url_(std::move(url))
    , state_(std::move(state))
    , limits_(limits)
    , packet_(av_packet_alloc())
    , frame_(av_frame_alloc()) {}

NetSource::~NetSource() {
    Disconnect();
}

// The flag stops FFmpeg calls through InterruptCallback; the notification ends Wait and
// WaitForAbort. Taking and releasing the mutex in between closes a gap: a waiter that has just
// seen the flag unset is asleep before the notify, so it cannot miss it.
void NetSource::Abort() {
    abort_ = true;
    { std::lock_guard lock(waitMutex_); }
    waitWake_.notify_all();
}

// Until this has run the deadline is 0, which the callback treats as long past. A later step that
// inherits an old deadline may be interrupted at once, hence a fresh call before each blocking
// operation.
void NetSource::ArmDeadline() {
    const auto at = std::chrono::steady_clock::now() + limits_.connectTimeout;
    deadlineNs_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// FFmpeg polls this while it blocks; a nonzero result makes the call fail, usually with
// AVERROR_EXIT. That code therefore means either an abort or a passed deadline, and callers look
// at abort_ to tell them apart.
int NetSource::InterruptCallback(void* opaque) {
    auto* self = static_cast<NetSource*>(opaque);
    if (self->abort_)
        return 1;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return now > self->deadlineNs_ ? 1 : 0;
}

// On success the caller owns io and must close it or pass it on to OpenAudio.
bool NetSource::OpenIo(const std::string& url, AVIOContext*& io, std::string& error) {
    // FFmpeg takes these timeouts in microseconds: 10000 ms becomes "10000000".
    const std::string timeout = std::to_string(
        std::chrono::duration_cast<std::chrono::microseconds>(limits_.connectTimeout).count());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    av_dict_set(&options, "user_agent", "Quib/" QUIB_VERSION, 0);
    av_dict_set(&options, "timeout", timeout.c_str(), 0);
    av_dict_set(&options, "rw_timeout", timeout.c_str(), 0);
    av_dict_set(&options, "icy", "1", 0);
    av_dict_set(&options, "reconnect", "0", 0); // this class reconnects, with its own back-off
    av_dict_set(&options, "seekable", "0", 0);
    const AVIOInterruptCB interrupt{&NetSource::InterruptCallback, this};
    ArmDeadline();
    const int rc = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    // avio_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        failure_ = rc == AVERROR_EXIT ? QUIB_NETFAIL_TIMEOUT : QUIB_NETFAIL_CONNECT;
        error = rc == AVERROR_EXIT && !abort_
                    ? "no answer from " + url + " within " +
                          std::to_string(limits_.connectTimeout.count() / 1000) + " s"
                    : "cannot open " + url + ": " + AvErrorText(rc);
        return false;
    }
    // FFmpeg follows HTTP redirects itself; what it ended at must still be HTTP.
    const std::string location = OptionText(io, "location");
    if (!location.empty() && !IsHttpScheme(location)) {
        avio_closep(&io);
        failure_ = QUIB_NETFAIL_REDIRECT;
        error = "refused the redirect of " + url + " to " + location;
        return false;
    }
    return true;
}

// Opens url_ and, if the answer is a playlist, replaces that connection with one to its first
// entry. A playlist behind the playlist is refused, which also rules out endless loops.
bool NetSource::Connect(std::string& error) {
    AVIOContext* io = nullptr;
    if (!OpenIo(url_, io, error))
        return false;
    if (IsPlaylistResponse(OptionText(io, "mime_type"), url_)) {
        std::string body;
        std::array<unsigned char, 4096> buffer{};
        // The limit is tested before each read, so the body can pass it by up to one buffer less a
        // byte. A read error ends the loop like the end of the data, and whatever arrived is
        // searched for an entry.
        while (body.size() < limits_.playlistBytes) {
            ArmDeadline();
            const int got = avio_read(io, buffer.data(), int(buffer.size()));
            if (got <= 0)
                break;
            body.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
        }
        avio_closep(&io);
        const std::optional<std::string> entry = FirstPlaylistEntry(body);
        const std::optional<std::string> target = entry ? StationFetchUrl(*entry) : std::nullopt;
        if (!target) {
            failure_ = QUIB_NETFAIL_PLAYLIST;
            error = "the playlist at " + url_ + " names no http, https or icy stream";
            return false;
        }
        if (!OpenIo(*target, io, error))
            return false;
        if (IsPlaylistResponse(OptionText(io, "mime_type"), *target)) {
            avio_closep(&io);
            failure_ = QUIB_NETFAIL_PLAYLIST;
            error = "the playlist at " + url_ + " points to another playlist (" + *target +
                    "); only one level is followed";
            return false;
        }
    }
    return OpenAudio(io, error);
}

// Takes ownership of io at once by storing it in io_, so each failure path can clean up through
// Disconnect.
bool NetSource::OpenAudio(AVIOContext* io, std::string& error) {
    io_ = io;
    failure_ = QUIB_NETFAIL_FORMAT; // what fails below is the stream's format
    // Without a length the result is zero or an error code, and ReadBlock then treats end of data
    // as a lost connection.
    knownLength_ = avio_size(io) > 0;
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        error = "out of memory";
        Disconnect();
        return false;
    }
    raw->pb = io;
    // Keeps libavformat from closing io with the context; Disconnect does that.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->interrupt_callback = {&NetSource::InterruptCallback, this};
    raw->probesize = limits_.probeBytes;
    raw->max_analyze_duration = 2 * AV_TIME_BASE;
    // The context frees its whitelists itself, so they must be heap copies, not the constants.
    raw->format_whitelist = av_strdup(kDemuxers);
    raw->protocol_whitelist = av_strdup(kProtocols);
    ArmDeadline();
    // On failure this call frees the context, which is why format_ takes it over only afterwards.
    if (const int rc = avformat_open_input(&raw, "", nullptr, nullptr); rc < 0) {
        error = "the stream is not audio this player reads: " + AvErrorText(rc);
        Disconnect();
        return false;
    }
    format_.reset(raw);
    int index = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // When the header already gives rate and channels, the slower stream analysis is skipped and
    // playback starts sooner.
    if (index < 0 || raw->streams[index]->codecpar->sample_rate <= 0 ||
        raw->streams[index]->codecpar->ch_layout.nb_channels <= 0) {
        ArmDeadline();
        avformat_find_stream_info(raw, nullptr);
        index = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    }
    if (index < 0) {
        error = "the stream has no audio";
        Disconnect();
        return false;
    }
    streamIndex_ = index;
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        raw->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters* par = raw->streams[index]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    const int channels = par->ch_layout.nb_channels;
    if (!decoder || channels < 1 || channels > kMaxChannels || par->sample_rate < kMinSampleRate ||
        par->sample_rate > kMaxSampleRate) {
        error = std::string("the stream's audio (") + avcodec_get_name(par->codec_id) +
                ") cannot be played";
        Disconnect();
        return false;
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), par) < 0 ||
        avcodec_open2(codec_.get(), decoder, nullptr) < 0) {
        error = std::string("cannot open the ") + decoder->name + " decoder";
        Disconnect();
        return false;
    }
    codec_->pkt_timebase = raw->streams[index]->time_base;
    // A drain flag left from an earlier connection would make ReadBlock report the end at the
    // first empty decoder.
    draining_ = false;
    // Forgetting the old block lets a new connection publish its title even if it is unchanged.
    lastIcyBlock_.clear();
    PollTitle();
    return true;
}

// Can be called at any stage of a partly built connection, and repeatedly. The format context goes
// before io_, which it borrows. next_ stays, so numbering continues after a reconnect.
void NetSource::Disconnect() {
    codec_.reset();
    toS16_.reset();
    format_.reset();
    if (io_)
        avio_closep(&io_);
    streamIndex_ = -1;
}

void NetSource::PollTitle() {
    if (!io_)
        return;
    std::string block = OptionText(io_, "icy_metadata_packet");
    // The same block is seen after many packets; parsing and publishing happen only when it
    // changes.
    if (block == lastIcyBlock_)
        return;
    lastIcyBlock_ = std::move(block);
    if (std::optional<std::string> title = IcyStreamTitle(lastIcyBlock_))
        state_->SetTitle(std::move(*title));
}

// The converter is built from the first frame of a connection and dropped by Disconnect, since the
// next connection may send another format. False means the frame gave no output; next_ is then
// unchanged.
bool NetSource::Convert(const AVFrame& frame, DecodedBlock& out) {
    if (!toS16_) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        AVChannelLayout layout = frame.ch_layout;
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kOutputRate, &layout,
                                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr) < 0)
            return false;
        toS16_.reset(swr);
        if (frame.ch_layout.nb_channels == 1) {
            const double both[2] = {1.0, 1.0}; // mono at full level on both sides
            // A custom matrix has to be set before swr_init.
            swr_set_matrix(swr, both, 1);
        }
        if (swr_init(swr) < 0) {
            toS16_.reset();
            return false;
        }
    }
    // An upper bound that includes samples the resampler holds back, so the buffer is sized for it
    // and then cut to the count delivered.
    const int room = swr_get_out_samples(toS16_.get(), frame.nb_samples);
    if (room <= 0)
        return false;
    out.samples.resize(size_t(room) * kOutputChannels);
    auto* dst = reinterpret_cast<uint8_t*>(out.samples.data());
    const int got = swr_convert(toS16_.get(), &dst, room,
                                const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    if (got <= 0)
        return false;
    out.samples.resize(size_t(got) * kOutputChannels);
    // Numbered by output frames, not stream timestamps: if next_ is 1000 and 940 frames come out,
    // this block starts at 1000 and the next at 1940.
    out.start = next_;
    next_ += uint64_t(got);
    return true;
}

// Empties the decoder before reading another packet, because one packet can yield several frames
// or none.
NetSource::Read NetSource::ReadBlock(DecodedBlock& out, std::string& error) {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), frame_.get());
        if (received == 0) {
            const bool converted = Convert(*frame_, out);
            av_frame_unref(frame_.get());
            if (converted)
                return Read::Block;
            continue;
        }
        if (draining_)
            return Read::End;
        ArmDeadline();
        const int rc = av_read_frame(format_.get(), packet_.get());
        if (rc < 0) {
            if (rc == AVERROR_EOF && knownLength_) {
                draining_ = true;
                // A null packet starts draining: the loop collects the frames the decoder still
                // holds, then returns End.
                avcodec_send_packet(codec_.get(), nullptr);
                continue;
            }
            // AVERROR_EXIT comes from the interrupt callback, ETIMEDOUT from the protocol's own
            // timeout; both count as silence from the station.
            failure_ = rc == AVERROR_EXIT || rc == AVERROR(ETIMEDOUT) ? QUIB_NETFAIL_TIMEOUT
                                                                      : QUIB_NETFAIL_CONNECT;
            if (rc == AVERROR_EXIT || rc == AVERROR(ETIMEDOUT))
                error = "no data from the station for " +
                        std::to_string(limits_.connectTimeout.count() / 1000) + " s";
            else if (rc == AVERROR_EOF)
                error = "the station closed the connection";
            else
                error = "the connection broke: " + AvErrorText(rc);
            return Read::Lost;
        }
        PollTitle();
        if (packet_->stream_index == streamIndex_)
            avcodec_send_packet(codec_.get(), packet_.get()); // a damaged packet is skipped
        av_packet_unref(packet_.get());
    }
}

// Returns true when the delay ran out and false on abort. The predicate absorbs spurious wake-ups.
bool NetSource::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(waitMutex_);
    waitWake_.wait_for(lock, delay, [&] { return abort_.load(); });
    return !abort_;
}

// The constant false lets Next return it directly once the wait is over.
bool NetSource::WaitForAbort() {
    std::unique_lock lock(waitMutex_);
    waitWake_.wait(lock, [&] { return abort_.load(); });
    return false;
}

// Waits before each attempt, not after: with the default limits at 0.5, 1, 2, 4 and 8 s, or 15.5 s
// plus connecting time.
bool NetSource::Reconnect(std::string& error) {
    // Connect overwrites error, so the original reason is kept for the final message.
    const std::string lost = error;
    std::chrono::milliseconds delay = limits_.firstBackoff;
    for (int attempt = 0; attempt < limits_.reconnectAttempts; ++attempt, delay *= 2) {
        if (!Wait(delay))
            return false;
        if (Connect(error))
            return true;
    }
    failure_ = QUIB_NETFAIL_LOST;
    error = lost + "; connecting again failed " + std::to_string(limits_.reconnectAttempts) +
            " times: " + error;
    return false;
}

bool NetSource::Next(DecodedBlock& out) {
    std::string error;
    for (;;) {
        if (abort_)
            return false;
        if (!format_) {
            state_->SetStatus(QUIB_NET_CONNECTING);
            // A connection that delivered audio and was lost is made again; a first
            // attempt, or one that never delivered audio, fails at once.
            error = lostReason_;
            // The flag is used up here, so one loss buys one round of attempts.
            const bool connected = reconnect_ ? Reconnect(error) : Connect(error);
            reconnect_ = false;
            if (!connected) {
                // An abort also makes connecting fail, but is not reported as a failure.
                if (!abort_)
                    state_->SetStatus(QUIB_NET_FAILED, error, failure_);
                return WaitForAbort();
            }
            state_->SetStatus(QUIB_NET_BUFFERING);
            playing_ = false;
        }
        switch (ReadBlock(out, error)) {
        case Read::Block:
            if (!playing_) {
                state_->SetStatus(QUIB_NET_PLAYING);
                playing_ = true;
            }
            return true;
        case Read::End:
            Disconnect();
            state_->SetStatus(QUIB_NET_ENDED);
            return false;
        case Read::Lost:
            // Must be read before the next connection clears playing_: a connection lost before
            // its first block is not retried.
            reconnect_ = playing_;
            lostReason_ = error;
            Disconnect();
            if (!reconnect_) {
                state_->SetStatus(QUIB_NET_FAILED, error, failure_);
                return WaitForAbort();
            }
            // Leaves the switch, not the loop; with format_ now empty, the next pass reconnects.
            break;
        }
    }
}

} // namespace quibaudio
