#pragma once

#include "platform/gfx/Rect.h"

#include <string>
#include <string_view>

namespace quib {

// What a status box drew last and where it stood, so that a 100 ms tick that would draw the
// same digits on the same face again draws nothing: the time changes once a second, the bit
// rate once a track. Keeps its text's room, so a tick allocates nothing.
class ShownText {
public:
    bool Same(std::string_view text, gfx::Point at) const {
        return valid_ && at == at_ && text == text_;
    }
    void Set(std::string_view text, gfx::Point at) {
        text_.assign(text);
        at_ = at;
        valid_ = true;
    }
    // The face under the box changed: the next draw happens whatever it shows.
    void Forget() { valid_ = false; }

private:
    std::string text_;
    gfx::Point at_;
    bool valid_ = false;
};

} // namespace quib
