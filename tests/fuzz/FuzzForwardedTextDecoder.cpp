// Bytes of any content, in pieces of any size, as a client on the single-instance socket
// may send them: the decoder ends in the one state the whole input calls for, keeps no more
// than the limit, and a text it was sent whole comes out unchanged.

#include "app/ForwardedTextDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kLimit = 4096; // small, so that complete texts are found often

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FuzzForwardedTextDecoder: %s\n", what);
        std::abort();
    }
}

quib::ForwardedTextDecoder::State Expected(std::string_view bytes) {
    using State = quib::ForwardedTextDecoder::State;
    if (bytes.size() < 4)
        return State::Incomplete;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t announced = std::size_t{b[0]} | std::size_t{b[1]} << 8 |
                                  std::size_t{b[2]} << 16 | std::size_t{b[3]} << 24;
    if (announced > kLimit)
        return State::TooLarge;
    return bytes.size() - 4 >= announced ? State::Complete : State::Incomplete;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using State = quib::ForwardedTextDecoder::State;
    if (size == 0)
        return 0;
    unsigned pieces = data[0] | 1u;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    quib::ForwardedTextDecoder whole(kLimit);
    whole.Feed(bytes);
    quib::ForwardedTextDecoder piecewise(kLimit);
    for (std::size_t at = 0; at < bytes.size();) {
        pieces = pieces * 1103515245u + 12345u;
        const std::size_t piece = 1 + (pieces >> 16) % 64;
        piecewise.Feed(bytes.substr(at, piece));
        at += piece;
    }
    const State expected = Expected(bytes);
    Require(whole.Current() == expected, "one feed ended in the wrong state");
    Require(piecewise.Current() == expected, "pieces ended in the wrong state");
    Require(whole.Text() == piecewise.Text(), "pieces gave another text than one feed");
    Require(whole.Text().size() <= kLimit, "kept more than the limit");
    if (expected == State::Complete) {
        Require(whole.Text() == bytes.substr(4, whole.AnnouncedBytes()), "the text changed");
        quib::ForwardedTextDecoder again(kLimit);
        Require(again.Feed(quib::EncodeForwardedText(whole.Text())) == State::Complete &&
                    again.Text() == whole.Text(),
                "an encoded text did not decode back");
    }
    return 0;
}
