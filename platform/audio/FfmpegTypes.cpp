/*
 * Turns an FFmpeg error code into text through a local buffer.
 */
#include "platform/audio/FfmpegTypes.h"

namespace quibaudio {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace quibaudio
