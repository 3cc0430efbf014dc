#pragma once

#include "tags/ByteSource.h"

#include <cstdint>
#include <string>

namespace quib {

// Reads the Header Object of an ASF (WMA) file: the audio stream's numbers
// for a plausibility check, and title and author from the content
// descriptions.
class WmaTagReader {
public:
    WmaTagReader() { Reset(); }

    // True when the file was opened and every read of the header walk
    // succeeded, ASF or not; Valid, Title and Artist are set only when the
    // stream values pass the check.
    bool ReadFromFile(const std::string& fileName);
    bool ReadFrom(ByteSource& source);

    void Reset();

    bool Valid;
    std::u16string Title;
    std::u16string Artist;

private:
    struct AsfWalk;
};

} // namespace quib
