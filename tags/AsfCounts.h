#pragma once

#include "tags/ByteSource.h"

namespace quib {

// False when the header of an ASF file declares more content descriptors or
// metadata records than the rest of the file could hold (a descriptor takes
// at least 6 bytes, a metadata record at least 12). TagLib 1.13 reads such a
// count from wherever its stream stands and allocates an entry for each, up
// to 65535 an object, also where it reads a damaged header out of step with
// its objects: a file of a few hundred bytes then costs 0.1 s, and far more
// under a sanitizer. So every place in the header that carries the GUID of
// such an object is checked. Files that are no ASF pass.
bool AsfCountsFit(ByteSource& source);

} // namespace quib
