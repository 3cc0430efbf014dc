#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quib {

inline constexpr std::size_t kMaxForwardedBytes = 1 << 20;

// What a second instance sends on the single-instance socket: the byte count of the text as
// 4 bytes, low byte first, then the text.
std::string EncodeForwardedText(std::string_view text);

// The first instance's reading of one connection, fed the bytes in whatever pieces the
// socket delivers them. A count above the limit ends the reading at once, before any of
// the text is kept; bytes after a complete text are not taken.
class ForwardedTextDecoder {
public:
    enum class State { Incomplete, Complete, TooLarge };

    ForwardedTextDecoder() = default;
    explicit ForwardedTextDecoder(std::size_t maxBytes)
        : maxBytes_(maxBytes) {}

    State Feed(std::string_view bytes);
    State Current() const { return state_; }
    // The count the sender announced, once its 4 bytes are in.
    std::size_t AnnouncedBytes() const { return announced_; }
    // The text, once Complete.
    const std::string& Text() const { return text_; }

private:
    std::size_t maxBytes_ = kMaxForwardedBytes;
    State state_ = State::Incomplete;
    std::string header_;
    std::size_t announced_ = 0;
    std::string text_;
};

} // namespace quib
