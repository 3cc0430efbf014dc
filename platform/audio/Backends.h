#pragma once

#include "platform/audio/BackendTables.h"
#include "platform/audio/SharedObject.h"

#include <memory>
#include <string>

namespace quibaudio {

// A back end's table from the shared object `file` (a name looked for beside
// the library, or a path), checked for its version; nullptr with `error` set
// when the object is missing, broken, has no entry or no table of the
// version. On success `object` holds the shared object open.
template <typename Table>
const Table* LoadBackendTable(const std::string& file, std::unique_ptr<SharedObject>& object,
                              std::string& error) {
    std::unique_ptr<SharedObject> opened = SharedObject::OpenBeside(file, error);
    if (!opened)
        return nullptr;
    using Entry = const Table* (*)(uint32_t);
    auto entry = reinterpret_cast<Entry>(opened->Symbol(Table::kEntry, error));
    if (!entry)
        return nullptr;
    const Table* table = entry(Table::kVersion);
    if (!table || table->version != Table::kVersion) {
        error = opened->Path() + " is not a back end of this library (no table of version " +
                std::to_string(Table::kVersion) + ")";
        return nullptr;
    }
    object = std::move(opened);
    return table;
}

// The FFmpeg back end, loaded on the first call (on the calling thread) and
// kept for the rest of the process; nullptr with `error` set when it cannot
// be, on this and every later call.
const FfmpegTable* FfmpegBackend(std::string& error);
// The resampling back end, alike.
const ResamplerTable* ResamplerBackend(std::string& error);

} // namespace quibaudio
