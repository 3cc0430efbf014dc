#pragma once

#include <string>

namespace quibaudio {

// The reason for the last failing API call, kept per calling thread.
void SetLastError(std::string text);
void ClearLastError();
const char* LastError();

} // namespace quibaudio
