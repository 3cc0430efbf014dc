/*
 * Builds the now-playing text from the playlist model, prints it to the terminal and paces ramp
 * steps with short sleeps.
 */
#include "app/ConsoleHost.h"

#include "playlist/TrackText.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace quib {

std::string ConsoleHost::CurrentNowPlayingText() {
    const int track = model_.CurrentTrack;
    if (track < 0 || track >= model_.Count())
        return {};
    return NowPlayingText(model_.CurrentItem(track));
}

void ConsoleHost::SetInfoBar(int, const std::string& text, int) {
    std::printf("%s\n", text.c_str());
    // Output to a pipe is buffered, so each line is flushed at once.
    std::fflush(stdout);
}

void ConsoleHost::WaitRampStep() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace quib
