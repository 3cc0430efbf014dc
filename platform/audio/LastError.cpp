/*
 * Holds one error text per thread; a pointer from LastError() lasts until that thread's next
 * change.
 */
#include "platform/audio/LastError.h"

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

} // namespace quibaudio
