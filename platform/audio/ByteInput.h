#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quibaudio {

// Where a medium's bytes come from: a file the library opened itself, or a
// reader the caller handed over (BASS_StreamCreateFileUser). Decoders read
// only through it, so no decoder opens a file by name.
// Thread: one thread at a time (the opener, then the stream's decoder thread).
class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Reads up to `size` bytes at `offset` into `into`: the count read, 0 at
    // the end, -1 on a read error.
    virtual int64_t ReadAt(uint64_t offset, void* into, size_t size) = 0;
    // The whole size in bytes, -1 when unknown.
    virtual int64_t Size() = 0;
    // What the medium is called (a path), for messages and extension hints.
    virtual const std::string& Name() const = 0;
};

// A regular file opened read-only; nullptr with `error` set otherwise.
std::unique_ptr<ByteInput> OpenFileInput(const std::string& path, std::string& error);

} // namespace quibaudio
