/*
 * Gives FFmpeg's C objects single owners: each deleter calls the matching FFmpeg release function,
 * and the pointer aliases attach it to a unique_ptr. A unique_ptr does not call its deleter on
 * null, so the deleters do not test for it.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace quibaudio {

struct FormatContextCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct AvioContextFreer {
    void operator()(AVIOContext* io) const {
        // avio_context_free leaves the I/O buffer alone, so it is freed first, through the
        // context, since FFmpeg may have replaced the one originally supplied.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct AvFreer {
    void operator()(void* p) const { av_free(p); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using AvioContextPtr = std::unique_ptr<AVIOContext, AvioContextFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;
// av_free runs no destructors, so T has to be a plain type.
template <typename T> using AvBuffer = std::unique_ptr<T[], AvFreer>;

std::string AvErrorText(int code);

} // namespace quibaudio
