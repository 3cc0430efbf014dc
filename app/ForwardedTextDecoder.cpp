/*
 * Frames a text with its byte count for the socket and reassembles it from pieces of whatever
 * size. Feed fills header_ first, checks the announced count against the limit, then collects the
 * text.
 */
#include "app/ForwardedTextDecoder.h"

#include "platform/bytes/LittleEndian.h"

#include <algorithm>
#include <cstdint>

namespace quib {

namespace {

constexpr std::size_t kHeaderBytes = 4;

} // namespace

std::string EncodeForwardedText(std::string_view text) {
    std::uint8_t header[kHeaderBytes];
    bytes::PutLe32(header, static_cast<std::uint32_t>(text.size()));
    std::string message(reinterpret_cast<const char*>(header), kHeaderBytes);
    message += text;
    return message;
}

ForwardedTextDecoder::State ForwardedTextDecoder::Feed(std::string_view bytes) {
    if (state_ != State::Incomplete)
        return state_;
    if (header_.size() < kHeaderBytes) {
        const std::size_t take = std::min(kHeaderBytes - header_.size(), bytes.size());
        header_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (header_.size() < kHeaderBytes)
            return state_;
        announced_ = bytes::Le32(reinterpret_cast<const std::uint8_t*>(header_.data()));
        if (announced_ > maxBytes_)
            return state_ = State::TooLarge;
    }
    // The text never exceeds announced_, so the subtraction cannot wrap. A count of 0 completes
    // together with the fourth header byte.
    text_.append(bytes.substr(0, announced_ - text_.size()));
    if (text_.size() == announced_)
        state_ = State::Complete;
    return state_;
}

} // namespace quib
