/*
 * Opens a medium through FFmpeg, chooses its audio stream and decoder, and works out the format,
 * length and timeline that playback relies on. Open runs the steps in a fixed order: OpenContainer
 * sets up the demuxer, OpenDecoder picks the stream and opens its codec, and ReadFacts draws on
 * what both left behind. FFmpeg gets its bytes through ReadCallback and SeekCallback, which share
 * position_ over the ByteInput. An abort flag and a deadline, polled through Interrupted, bound
 * the calls that may block, so the deadline must be armed anew before such a call.
 */
#include "platform/audio/MediaFile.h"

#include "platform/audio/Mp3Header.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace quibaudio {

namespace {

// Armed once for opening the container and again for reading the stream information, so the two
// together may take about 10 seconds.
constexpr std::chrono::milliseconds kOpenDeadline{5000};
// 2 MiB, the most FFmpeg may read to recognise the format; the next limit is two seconds of media,
// in FFmpeg's microsecond units.
constexpr int64_t kProbeBytes = 2 << 20;
constexpr int64_t kAnalyzeMicroseconds = 2 * AV_TIME_BASE;
constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kIoBufferBytes = 64 * 1024;

// Demuxers that open other files or URLs named inside the file (playlists,
// manifests, concatenation lists, image sequences, the picture file beside a
// subtitle index) or run scripts. A media file is data: none of these may
// read it.
constexpr std::array kRefusedDemuxers = {
    "hls",        "applehttp",  "concat",   "dash",        "imf",
    "image2",     "image2pipe", "sdp",      "rtsp",        "rtp",
    "sap",        "lavfi",      "avisynth", "vapoursynth", "webm_dash_manifest",
    "ffmetadata", "tee",        "vobsub"};

// Compares one whole name, so a comma-separated list has to be split before it comes here.
bool IsRefusedDemuxer(std::string_view name) {
    for (std::string_view refused : kRefusedDemuxers)
        if (name == refused)
            return true;
    return false;
}

// The comma-separated names of every demuxer this library lets FFmpeg use.
const std::string& DemuxerWhitelist() {
    // Built on the first call and kept for the life of the process; the language makes concurrent
    // first calls wait for the one that builds it.
    static const std::string list = [] {
        std::string names;
        void* it = nullptr;
        while (const AVInputFormat* f = av_demuxer_iterate(&it)) {
            // A demuxer's name may itself be a list ("mov,mp4,m4a,...").
            std::string_view all = f->name;
            bool refused = false;
            // Walks the names between commas. For "mov,mp4,m4a" start goes 0, 4, 8; the last
            // search finds no comma, so the end (11) is used, and start becomes 12, which ends the
            // loop.
            for (size_t start = 0; start <= all.size();) {
                size_t comma = all.find(',', start);
                if (comma == std::string_view::npos)
                    comma = all.size();
                refused = refused || IsRefusedDemuxer(all.substr(start, comma - start));
                start = comma + 1;
            }
            // One refused name drops the entry with all its aliases, because FFmpeg accepts a
            // demuxer when any one of its names is on the whitelist.
            if (!refused) {
                if (!names.empty())
                    names += ',';
                names += all;
            }
        }
        return names;
    }();
    return list;
}

uint32_t CodecType(AVCodecID id, std::string_view demuxer) {
    // Must come before the PCM test: these demuxers render the module themselves and hand out PCM,
    // so the codec id alone would report a tracker module as PCM.
    if (demuxer == "libopenmpt" || demuxer == "libmodplug")
        return QUIB_CTYPE_MOD;
    // FFmpeg has a separate codec id for each PCM layout, so the shared name prefix is tested
    // instead of listing them.
    if (const AVCodecDescriptor* d = avcodec_descriptor_get(id);
        d && std::string_view(d->name).starts_with("pcm_"))
        return QUIB_CTYPE_PCM;
    switch (id) {
    case AV_CODEC_ID_MP1:
        return QUIB_CTYPE_MP1;
    case AV_CODEC_ID_MP2:
        return QUIB_CTYPE_MP2;
    case AV_CODEC_ID_MP3:
        return QUIB_CTYPE_MP3;
    case AV_CODEC_ID_VORBIS:
        return QUIB_CTYPE_VORBIS;
    case AV_CODEC_ID_OPUS:
        return QUIB_CTYPE_OPUS;
    case AV_CODEC_ID_FLAC:
        return QUIB_CTYPE_FLAC;
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_AAC_LATM:
        return QUIB_CTYPE_AAC;
    case AV_CODEC_ID_ALAC:
        return QUIB_CTYPE_ALAC;
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2:
    case AV_CODEC_ID_WMAPRO:
    case AV_CODEC_ID_WMALOSSLESS:
    case AV_CODEC_ID_WMAVOICE:
        return QUIB_CTYPE_WMA;
    case AV_CODEC_ID_MUSEPACK7:
    case AV_CODEC_ID_MUSEPACK8:
        return QUIB_CTYPE_MPC;
    default:
        return QUIB_CTYPE_OTHER;
    }
}

// The name the player shows for a codec: the usual short name of the format,
// or FFmpeg's own name in capitals for the rarer ones.
std::string CodecName(AVCodecID id, uint32_t ctype) {
    switch (ctype) {
    case QUIB_CTYPE_PCM:
        return "PCM";
    case QUIB_CTYPE_MP1:
        return "MP1";
    case QUIB_CTYPE_MP2:
        return "MP2";
    case QUIB_CTYPE_MP3:
        return "MP3";
    case QUIB_CTYPE_VORBIS:
        return "Vorbis";
    case QUIB_CTYPE_OPUS:
        return "Opus";
    case QUIB_CTYPE_FLAC:
        return "FLAC";
    case QUIB_CTYPE_AAC:
        return "AAC";
    case QUIB_CTYPE_ALAC:
        return "ALAC";
    case QUIB_CTYPE_WMA:
        return "WMA";
    case QUIB_CTYPE_MPC:
        return "MPC";
    case QUIB_CTYPE_MOD:
        return "MOD";
    default:
        break;
    }
    // These codecs have no type of their own in CodecType and arrive here as QUIB_CTYPE_OTHER, so
    // the codec id has to tell them apart.
    switch (id) {
    case AV_CODEC_ID_APE:
        return "APE";
    case AV_CODEC_ID_WAVPACK:
        return "WavPack";
    case AV_CODEC_ID_SPEEX:
        return "Speex";
    case AV_CODEC_ID_AC3:
        return "AC-3";
    case AV_CODEC_ID_EAC3:
        return "E-AC-3";
    default:
        break;
    }
    std::string name = avcodec_get_name(id);
    // Changes ASCII letters only, independent of the locale: "tta" becomes "TTA", while digits and
    // underscores stay.
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return name;
}

// The same five ids as the WMA case in CodecType; a codec added to one belongs in the other too.
bool IsWmaCodec(AVCodecID id) {
    return id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_WMAPRO ||
           id == AV_CODEC_ID_WMALOSSLESS || id == AV_CODEC_ID_WMAVOICE;
}

bool HasVideo(const AVFormatContext* f) {
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        // FFmpeg presents embedded cover art as a video stream marked as an attached picture, so a
        // song with a cover does not count as video.
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return true;
    }
    return false;
}

// The add-on openers take only the formats their add-ons could read.
bool TakenByOpener(OpenerKind kind, std::string_view demuxer, AVCodecID codec, std::string& error) {
    switch (kind) {
    case OpenerKind::Any:
        return true;
    case OpenerKind::Aac:
        // The name of FFmpeg's raw ADTS demuxer; AAC inside an MP4 has another demuxer and is
        // turned away.
        if (demuxer == "aac")
            return true;
        error = "not an ADTS AAC file (container " + std::string(demuxer) + ")";
        return false;
    case OpenerKind::Mp4:
        // Searched for as a part, since this demuxer's name is a list of aliases and would not
        // equal "mp4".
        if (demuxer.find("mp4") != std::string_view::npos &&
            (codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_ALAC))
            return true;
        error = "not an MP4 file with AAC or ALAC audio";
        return false;
    case OpenerKind::Wma:
        if (demuxer == "asf" && IsWmaCodec(codec))
            return true;
        error = "not an ASF file with WMA audio";
        return false;
    }
    return false;
}

// Raw streams whose timestamps FFmpeg estimates; the decoder counts their
// packets itself.
bool IsRawDemuxer(std::string_view name) {
    return name == "mp3" || name == "aac" || name == "ac3" || name == "eac3" || name == "dts" ||
           name == "truehd" || name == "loas";
}

// The first bytes of the medium and its size.
struct FileHead {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> tail; // the last 128 bytes, for an ID3v1 tag
    uint64_t size = 0;
};

FileHead ReadFileHead(ByteInput& input) {
    FileHead head;
    const int64_t size = input.Size();
    // An unknown size, reported as a negative number, becomes 0 here.
    head.size = size > 0 ? uint64_t(size) : 0;
    head.bytes.resize(kHeadBytes);
    size_t filled = 0;
    // ReadAt may return less than was asked, so reading goes on until the buffer is full. An error
    // ends the loop just like the end of the medium, and what was read so far is kept.
    while (filled < head.bytes.size()) {
        const int64_t got =
            input.ReadAt(filled, head.bytes.data() + filled, head.bytes.size() - filled);
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    head.bytes.resize(filled);
    // Also skips media of unknown size. For a 1000-byte medium the tail starts at byte 872.
    if (size >= 128) {
        head.tail.resize(128);
        // A tail that came only in part is dropped, so ReadMp3Facts, which checks for 128 bytes,
        // takes it as having no tag.
        if (input.ReadAt(uint64_t(size - 128), head.tail.data(), 128) != 128)
            head.tail.clear();
    }
    return head;
}

// Length and trims of an MP3 file from its first frame's headers.
void ReadMp3Facts(const FileHead& head, MediaFacts& facts) {
    const bool id3v1 = head.tail.size() == 128 && std::memcmp(head.tail.data(), "TAG", 3) == 0;
    // The namespace is needed: this function hides the one of the same name outside, and an
    // unqualified call would not compile.
    quibaudio::ReadMp3Facts(head.bytes, head.size, id3v1, facts);
}

// A medium is read through its ByteInput only: nothing named inside it (a
// reference, a sidecar file) is opened.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

std::unique_ptr<MediaFile> MediaFile::Open(std::unique_ptr<ByteInput> input, OpenerKind kind,
                                           std::string& error) {
    // The constructor is private, so std::make_unique could not reach it. On a failed step this
    // pointer destroys the half-opened file, input included.
    std::unique_ptr<MediaFile> file(new MediaFile(std::move(input)));
    if (!file->OpenContainer(error) || !file->OpenDecoder(kind, error))
        return nullptr;
    file->ReadFacts();
    return file;
}

MediaFile::MediaFile(std::unique_ptr<ByteInput> input)
    : input_(std::move(input)) {}

// Members are destroyed in reverse order of declaration: codec, demuxer, I/O context, then the
// input, so none outlives what it reads through. Reordering them in the header would break this.
MediaFile::~MediaFile() = default;

void MediaFile::ArmDeadline(std::chrono::milliseconds limit) {
    // Kept as an absolute time on the steady clock, so a change of the system time neither
    // shortens nor lengthens the wait. It stays in force until the next call replaces it.
    const auto at = std::chrono::steady_clock::now() + limit;
    deadlineNs_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

bool MediaFile::Interrupted() const {
    // Tested before the clock, and nothing here clears the flag, so arming a new deadline does not
    // revive an aborted file.
    if (abort_)
        return true;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    return now > deadlineNs_;
}

int MediaFile::InterruptCallback(void* opaque) {
    return static_cast<const MediaFile*>(opaque)->Interrupted() ? 1 : 0;
}

// FFmpeg's own checks of the interrupt callback cover its loops; a custom
// input is not a protocol, so its reads check abort and deadline themselves.
int MediaFile::ReadCallback(void* opaque, uint8_t* into, int size) {
    auto* self = static_cast<MediaFile*>(opaque);
    if (self->Interrupted())
        return AVERROR_EXIT;
    const int64_t got = self->input_->ReadAt(self->position_, into, size_t(size));
    if (got < 0)
        return AVERROR(EIO);
    // FFmpeg expects an explicit end-of-file code from a read callback, not a count of 0.
    if (got == 0)
        return AVERROR_EOF;
    self->position_ += uint64_t(got);
    return int(got);
}

// Moves position_ without touching the input; the next ReadCallback reads from there. A target
// past the end is accepted, a negative one refused with position_ unchanged.
int64_t MediaFile::SeekCallback(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MediaFile*>(opaque);
    const int64_t size = self->input_->Size();
    // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before the
    // cases are compared.
    switch (whence & ~AVSEEK_FORCE) {
    // A question about the size, not a seek: position_ stays where it is.
    case AVSEEK_SIZE:
        return size >= 0 ? size : AVERROR(ENOSYS);
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += int64_t(self->position_);
        break;
    case SEEK_END:
        // Without a known size there is no end to count from. With one, an offset of -128 in a
        // 1000-byte medium lands on 872.
        if (size < 0)
            return AVERROR(ENOSYS);
        offset += size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    self->position_ = uint64_t(offset);
    return offset;
}

bool MediaFile::OpenContainer(std::string& error) {
    const std::string& name = input_->Name();
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (buffer)
        io_.reset(avio_alloc_context(buffer, int(kIoBufferBytes), 0, this, &MediaFile::ReadCallback,
                                     nullptr, &MediaFile::SeekCallback));
    if (!io_) {
        // Without a context nothing has taken over the buffer, so it is freed here; av_free
        // accepts null when the buffer itself was refused.
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    io_->seekable = AVIO_SEEKABLE_NORMAL;
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        error = "out of memory";
        return false;
    }
    raw->pb = io_.get();
    // Tells FFmpeg that the I/O context belongs to the caller, so closing the demuxer leaves io_
    // to its own pointer.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = &RefuseNestedOpen;
    // FFmpeg keeps this pointer, as the I/O context does, so the object must stay at one address
    // while either exists.
    raw->interrupt_callback = {&MediaFile::InterruptCallback, this};
    raw->probesize = kProbeBytes;
    raw->max_analyze_duration = kAnalyzeMicroseconds;
    // Duplicated with FFmpeg's allocator because the context frees this string itself.
    raw->format_whitelist = av_strdup(DemuxerWhitelist().c_str());
    ArmDeadline(kOpenDeadline);
    // The name only gives the probe its extension hint; the bytes come from io_.
    const int rc = avformat_open_input(&raw, name.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open \"" + name + "\": " + AvErrorText(rc);
        return false; // avformat_open_input freed the context
    }
    // Ownership passes to format_ only after success; on failure the context is already gone, and
    // a pointer to it would be freed twice.
    format_.reset(raw);
    return true;
}

bool MediaFile::OpenDecoder(OpenerKind kind, std::string& error) {
    AVFormatContext* f = format_.get();
    const std::string_view demuxer = f->iformat->name;
    int index = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Reading the stream information may mean reading and decoding packets, so it is done only if
    // the headers left out the stream, its rate, its channels or any length. A missing MP3 length
    // does not count, as ReadFacts takes it from the first frame's headers. The index test comes
    // first because the others use index.
    const bool needInfo = index < 0 || f->streams[index]->codecpar->sample_rate <= 0 ||
                          f->streams[index]->codecpar->ch_layout.nb_channels <= 0 ||
                          (demuxer != "mp3" && f->streams[index]->duration == AV_NOPTS_VALUE &&
                           f->duration == AV_NOPTS_VALUE);
    if (needInfo) {
        ArmDeadline(kOpenDeadline);
        if (const int rc = avformat_find_stream_info(f, nullptr); rc < 0) {
            error = "cannot read the stream information: " + AvErrorText(rc);
            return false;
        }
        // Reading packets can reveal streams or parameters the headers lacked, so the choice is
        // made again.
        index = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    }
    if (index < 0) {
        error = "the file has no audio stream";
        return false;
    }
    streamIndex_ = index;
    // Packets of the other streams, such as video or a second audio track, are dropped in the
    // demuxer and do not reach the decoder.
    for (unsigned i = 0; i < f->nb_streams; ++i)
        f->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters* par = f->streams[index]->codecpar;
    if (!TakenByOpener(kind, demuxer, par->codec_id, error))
        return false;
    // Checked after the stream information was read, so a count the headers left open has had its
    // chance to be filled in. Below 1 means it is still unknown.
    if (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > kMaxChannels) {
        error = std::to_string(par->ch_layout.nb_channels) + " channels, at most " +
                std::to_string(kMaxChannels) + " are played";
        return false;
    }
    if (par->sample_rate < kMinSampleRate || par->sample_rate > kMaxSampleRate) {
        error = "sample rate " + std::to_string(par->sample_rate) + " Hz outside " +
                std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate);
        return false;
    }
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return false;
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    // The parameters, with any setup data the container holds for the codec, have to be copied in
    // before avcodec_open2, which reads them.
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), par) < 0) {
        error = "cannot set up the decoder";
        return false;
    }
    // Gives the decoder the unit of the packet timestamps, which it needs to convert between time
    // and samples.
    codec_->pkt_timebase = f->streams[index]->time_base;
    codec_->thread_count = 1;
    // The decoder reports leading and trailing samples to drop instead of
    // dropping them, so that seeking and straight decoding trim alike.
    codec_->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
    if (const int rc = avcodec_open2(codec_.get(), decoder, nullptr); rc < 0) {
        error = std::string("cannot open the ") + decoder->name + " decoder: " + AvErrorText(rc);
        return false;
    }
    return true;
}

void MediaFile::ReadFacts() {
    AVFormatContext* f = format_.get();
    AVStream* st = f->streams[streamIndex_];
    const AVCodecParameters* par = st->codecpar;
    const std::string_view demuxer = f->iformat->name;
    facts_.sampleRate = par->sample_rate;
    facts_.channels = par->ch_layout.nb_channels;
    QuibChannelInfo& info = facts_.info;
    info.freq = uint32_t(par->sample_rate);
    info.chans = uint32_t(par->ch_layout.nb_channels);
    info.ctype = CodecType(par->codec_id, demuxer);
    facts_.codecName = CodecName(par->codec_id, info.ctype);
    // Bits per sample are given for PCM, where the codec id fixes them, and for FLAC and ALAC,
    // where the stream states them; other codecs keep 0.
    if (info.ctype == QUIB_CTYPE_PCM)
        info.origres = uint32_t(av_get_bits_per_sample(par->codec_id));
    else if (info.ctype == QUIB_CTYPE_FLAC || info.ctype == QUIB_CTYPE_ALAC)
        info.origres = uint32_t(par->bits_per_raw_sample);
    // The stream's own rate is preferred; the container's is the fallback and may include other
    // streams. A result outside the positive 32-bit range is reported as 0.
    const int64_t bitrate = par->bit_rate > 0 ? par->bit_rate : f->bit_rate;
    info.bitrate = bitrate > 0 && bitrate < INT32_MAX ? uint32_t(bitrate) : 0;
    if (HasVideo(f))
        info.flags |= QUIB_INFO_VIDEO_CONTAINER;

    // Reads at explicit offsets straight from the input, so position_ and the demuxer's place in
    // the medium are not disturbed.
    const FileHead head = ReadFileHead(*input_);
    facts_.fileBytes = head.size;
    const AVRational perSample{1, par->sample_rate};
    // Timestamps can name an exact frame only if one tick is one sample. At 44100 Hz a time base
    // of 1/44100 does; with 1/1000 a tick spans 44.1 frames, so packets are counted instead.
    const bool sampleTimestamps = av_cmp_q(st->time_base, perSample) == 0;
    facts_.timeline =
        IsRawDemuxer(demuxer) || !sampleTimestamps ? Timeline::PacketIndex : Timeline::Timestamps;
    facts_.byteSeek = IsRawDemuxer(demuxer);
    if (demuxer == "mp3")
        ReadMp3Facts(head, facts_);
    // Still zero for formats other than MP3, and for an MP3 whose headers gave no length; the
    // container's figures are tried next.
    if (facts_.lengthFrames == 0) {
        bool estimated = f->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
            // Converts ticks to frames: 180000 ticks of 1/1000 second at 44100 Hz are 7938000
            // frames.
            facts_.lengthFrames = uint64_t(av_rescale_q(st->duration, st->time_base, perSample));
        } else if (f->duration != AV_NOPTS_VALUE && f->duration > 0) {
            facts_.lengthFrames =
                uint64_t(av_rescale_q(f->duration, AVRational{1, AV_TIME_BASE}, perSample));
        } else if (info.bitrate > 0) {
            // Last resort, from size and bitrate: 4000000 bytes at 128000 bits per second are 250
            // seconds, or 11025000 frames at 44100 Hz. An unknown size gives 0.
            facts_.lengthFrames =
                uint64_t(double(head.size) * 8.0 / info.bitrate * par->sample_rate);
            estimated = true;
        }
        // An MP4 edit list gives the exact playing length; the decoder ends there.
        facts_.lengthExact = std::string_view(demuxer).find("mp4") != std::string_view::npos &&
                             st->duration != AV_NOPTS_VALUE;
        // An MP3 that gets here had no length in its headers, so its duration counts as an
        // estimate whatever method FFmpeg names.
        if (estimated || demuxer == "mp3")
            info.flags |= QUIB_INFO_LENGTH_ESTIMATED;
    }
    // Copied last because ReadMp3Facts may have filled in the trim; for other formats it is 0.
    info.delay = facts_.leadingTrim;
}

} // namespace quibaudio
