#pragma once

#include "platform/audio/quibaudio.h"

namespace quib {

// The one player of the program. The main window, the seek bar and the
// visualisation host read Channel directly.
struct PlayerChannel {
    QuibHandle Channel = 0; // the current stream; 0 when there is none
};

// Posted to the main window when a stream has played to its end.
inline constexpr int WM_TRACKEND = 0x0590;

} // namespace quib
