/*
 * Adapts a caller's sequential read and seek procs to reads at given offsets. OpenProcsInput turns
 * down unusable procs before an object exists; after that the destructor makes the close call.
 * ReadAt has MoveTo seek only when the tracked position differs from the offset, so consecutive
 * reads need no seek.
 */
#include "platform/audio/ProcsInput.h"

#include <algorithm>
#include <limits>

namespace quibaudio {

namespace {

// A single read asks for at most this much, so the count fits the proc's 32-bit length.
constexpr size_t kMaxRead = size_t(1) << 30;

class ProcsInput final : public ByteInput {
public:
    ProcsInput(const QuibFileProcs& procs, void* user)
        : procs_(procs)
        , user_(user)
        , name_(procs.name ? procs.name : "") {
        procs_.name = nullptr; // the caller's text need not outlive the call
        const int64_t size = procs_.length ? procs_.length(user_) : -1;
        size_ = size >= 0 ? size : -1;
    }
    ~ProcsInput() override {
        if (procs_.close)
            procs_.close(user_);
    }
    ProcsInput(const ProcsInput&) = delete;
    ProcsInput& operator=(const ProcsInput&) = delete;

    int64_t ReadAt(uint64_t offset, void* into, size_t size) override {
        // With a known size of 1000, offset 1000 gives 0 without calling the procs; with an
        // unknown size the read proc reports the end.
        if (size_ >= 0 && offset >= uint64_t(size_))
            return 0;
        if (size == 0)
            return 0;
        if (!MoveTo(offset))
            return -1;
        const uint32_t ask = uint32_t(std::min(size, kMaxRead));
        const int64_t got = procs_.read(into, ask, user_);
        if (got < 0 || got > int64_t(ask)) {
            // The reader may have moved by any amount, so the next read has to seek, even to the
            // same offset.
            positioned_ = false;
            return -1;
        }
        // A short read advances by what came: 300 of 1000 from offset 0 lets offset 300 continue
        // without a seek.
        position_ += uint64_t(got);
        return got;
    }

    int64_t Size() override { return size_; }
    const std::string& Name() const override { return name_; }

private:
    bool MoveTo(uint64_t offset) {
        if (positioned_ && offset == position_)
            return true;
        // Cleared first, so a failed seek leaves the position unknown.
        positioned_ = false;
        if (!procs_.seek || offset > uint64_t(std::numeric_limits<int64_t>::max()) ||
            !procs_.seek(offset, user_))
            return false;
        position_ = offset;
        positioned_ = true;
        return true;
    }

    QuibFileProcs procs_;
    void* user_;
    std::string name_;
    int64_t size_ = -1;
    uint64_t position_ = 0; // where the reader is, when positioned_
    // Starts true at 0, so procs without a seek can still be read front to back.
    bool positioned_ = true;
};

} // namespace

std::unique_ptr<ByteInput> OpenProcsInput(const QuibFileProcs* procs, void* user,
                                          std::string& error) {
    if (!procs) {
        error = "no file procs";
        return nullptr;
    }
    if (!procs->read) {
        if (procs->close)
            procs->close(user);
        error = "the file procs have no read proc";
        return nullptr;
    }
    return std::make_unique<ProcsInput>(*procs, user);
}

} // namespace quibaudio
