#include "platform/audio/LastError.h"

#include "platform/audio/FfmpegTypes.h"

namespace quibaudio {

namespace {
thread_local std::string lastError;
}

void SetLastError(std::string text) {
    lastError = std::move(text);
}
void ClearLastError() {
    lastError.clear();
}
const char* LastError() {
    return lastError.c_str();
}

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace quibaudio
