#pragma once

#include "playlist/PlayListEntry.h"

#include <string>
#include <string_view>

namespace quib {

// The tracks of an XSPF playlist: each <track>'s first <location> (a URI: file:// URIs and
// relative references percent-decoded and resolved against `folder`), its <title> and its
// <duration> in milliseconds. Read by a streaming XML reader; a document type declaration is
// refused, so no entity is ever declared or expanded. A document that breaks off or is not
// well formed keeps the tracks read before the fault.
PlayListEntries ReadXspf(std::string_view bytes, const std::string& folder);

} // namespace quib
