#pragma once

#include "tags/ByteSource.h"

#include <string>

namespace quib {

// The title and artist text frames of the ID3v2 tag (versions 2.2 to 2.4) at
// the start of a file, read directly, as UTF-8. TagLib reads ID3v2 itself;
// this reader covers what it drops: UTF-16 text (encoding 1) written without
// its byte order mark, which some taggers produce and TagLib reads as empty.
// The byte order of such text is told from the bytes: the high bytes of text
// in one script repeat, the low ones vary.
class Id3v2Texts {
public:
    // True when the source starts with an ID3v2 tag whose frames could be
    // walked; the texts are set only then, each "" when absent.
    bool ReadFrom(ByteSource& source);

    std::string Title;
    std::string Artist;
};

} // namespace quib
