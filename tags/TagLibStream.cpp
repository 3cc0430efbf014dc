/*
 * Serves TagLib's reads from a byte source through a position kept here: seek moves it, and
 * readBlock reads at it and advances by the bytes obtained.
 */
#include "tags/TagLibStream.h"

#include <algorithm>
#include <limits>

namespace quib {

long TagLibStream::length() {
    return static_cast<long>(
        std::min<std::uint64_t>(source_.Size(), std::numeric_limits<long>::max()));
}

TagLib::ByteVector TagLibStream::readBlock(unsigned long count) {
    const auto size = static_cast<unsigned long>(length());
    const auto at = static_cast<unsigned long>(position_);
    // seek may leave the position past the end; without this test size - at would wrap round.
    const unsigned long available =
        at < size
            ? std::min({count, size - at, (unsigned long)std::numeric_limits<unsigned>::max()})
            : 0;
    if (available == 0)
        return {};
    TagLib::ByteVector block(static_cast<unsigned int>(available), '\0');
    const std::size_t got = source_.ReadAt(
        at, {reinterpret_cast<std::uint8_t*>(block.data()), static_cast<std::size_t>(available)});
    // A short read shrinks the block, so no padding zeros pass as file data.
    block.resize(static_cast<unsigned int>(got));
    position_ += static_cast<long>(got);
    return block;
}

void TagLibStream::seek(long offset, Position p) {
    const long base = p == Beginning ? 0 : p == Current ? position_ : length();
    // A seek before the start fails and leaves the position, as a file's does.
    if (offset < 0 && base < -offset)
        return;
    // Tested before adding, because signed overflow is undefined.
    if (offset > 0 && base > std::numeric_limits<long>::max() - offset)
        return;
    position_ = base + offset;
}

} // namespace quib
