#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/quibaudio.h"

#include <memory>
#include <string>

namespace quibaudio {

// The ByteInput of BASS_StreamCreateFileUser: positioned reads turned into
// the caller's seek and read, which may misbehave. A count beyond what was
// asked or a negative one is a read error, a failed seek fails its read, a
// negative length is an unknown one; no answer of the procs is trusted
// further than that. Closes through the procs when destroyed.
// nullptr with `error` set for missing procs or a missing read proc; close
// has been called then (when there was one).
std::unique_ptr<ByteInput> OpenProcsInput(const QuibFileProcs* procs, void* user,
                                          std::string& error);

} // namespace quibaudio
