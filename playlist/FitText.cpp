/*
 * Shortens a title by measuring it, dropping code points from its end and measuring again until it
 * fits or too little is left.
 */
#include "playlist/FitText.h"

#include "platform/bytes/Utf8.h"

#include <algorithm>
#include <cstddef>

namespace quib {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Removes the last `count` code points; a cut sequence at the end counts as one.
void DropLastCodePoints(std::string& text, int count) {
    for (int i = 0; i < count && !text.empty(); ++i) {
        std::size_t end = text.size() - 1;
        // Walks back to the sequence's first byte, so a two-byte Cyrillic letter goes as a whole.
        while (end > 0 && bytes::IsUtf8Continuation(text[end]))
            --end;
        text.erase(end);
    }
}

} // namespace

std::string FitText(std::string text, int maxWidth, const TextMeasure& measure) {
    if (IsBlank(text))
        return text;
    int width = measure(text);
    bool shortened = false;
    // Requiring four leaves at least one after each cut: 10 code points become 7, 4, then 1.
    while (width > maxWidth && bytes::CountCodePoints(text) >= 4) {
        DropLastCodePoints(text, 3);
        width = measure(text);
        shortened = true;
    }
    if (width <= maxWidth && shortened)
        text += "...";
    return text;
}

} // namespace quib
