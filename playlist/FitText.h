#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quib {

// The width of a text in pixels, in whatever font the caller measures with.
using TextMeasure = std::function<int(std::string_view)>;

// Shortens a title that is wider than maxWidth: three characters (code points) come off the
// end at a time while at least four are left, and a text that then fits gets "..." (not
// counted in the fit). A text that fits is kept whole; one that still does not fit when fewer
// than four characters are left comes back without "..."; a blank text comes back as it is.
std::string FitText(std::string text, int maxWidth, const TextMeasure& measure);

} // namespace quib
