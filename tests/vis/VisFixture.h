/*
 * Shared ground for the host tests: it records what a tick does to the audio side and to the
 * plug-ins in one ordered log. RecorderHook installs Sink in a plug-in library, FakeAudio notes
 * its own calls, and both append to TheLog, so a test can compare the whole sequence. VisHostTest
 * clears that log before each test and supplies hooks that count their calls.
 */
#pragma once

#include "tests/vis/Recorder.h"
#include "vis/VisAudio.h"
#include "vis/VisHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace vistest {

// Adds no separator before the name, so QUIB_VIS_PROGRAMS has to end in a slash.
inline std::string Program(const std::string& name) {
    return std::string(QUIB_VIS_PROGRAMS) + name + "/";
}

// One plug-in call as the recorder saw it, with a summary of the block it was handed.
struct RecordedCall {
    std::string library;
    std::string what;
    RecorderCall call{};
    std::vector<float> head; // values 0 to 511
    int nonzeroTail = 0;     // how many of values 512 to 2048 are not 0
};

struct Log {
    std::vector<std::string> events;
    std::vector<RecordedCall> calls;
};

inline Log& TheLog() {
    static Log log;
    return log;
}

inline void Sink(const RecorderCall* call) {
    RecordedCall recorded;
    recorded.library = call->library;
    recorded.what = call->what;
    recorded.call = *call;
    if (call->data) {
        recorded.head.assign(call->data->values, call->data->values + 512);
        // Adds 1 for each nonzero value, so the block must hold at least 2049 values.
        for (int i = 512; i < 2049; ++i)
            recorded.nonzeroTail += call->data->values[i] != 0.0f;
    }
    // The block is valid just during the call; clearing the pointer keeps a stale one out of the
    // log.
    recorded.call.data = nullptr;
    // This must come before the move below, which takes the strings out of recorded.
    TheLog().events.push_back(recorded.what + " " + recorded.library);
    TheLog().calls.push_back(std::move(recorded));
}

// Points the recorder at `path` to Sink before the host loads it (the host then shares the
// loaded library).
class RecorderHook {
public:
    explicit RecorderHook(const std::string& path) {
        // Opening the same file again yields the same loaded library, sink included. Holding the
        // handle keeps it loaded until the hook goes.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle_, nullptr) << dlerror();
        if (!handle_)
            return;
        auto set = reinterpret_cast<void (*)(RecorderSink)>(dlsym(handle_, "Recorder_SetSink"));
        if (set)
            set(Sink);
    }
    ~RecorderHook() {
        if (handle_)
            dlclose(handle_);
    }
    // A copy would close the same handle twice.
    RecorderHook(const RecorderHook&) = delete;
    RecorderHook& operator=(const RecorderHook&) = delete;

private:
    void* handle_ = nullptr;
};

inline constexpr std::uint32_t kChannel = 77;

// The audio calls of the tick, logged in the same list as the plug-in calls.
class FakeAudio : public quib::VisAudio {
public:
    std::uint32_t active = 1;
    std::uint32_t level = 0;
    bool writesData = true;
    std::vector<std::uint32_t> channels;

    std::uint32_t ChannelIsActive(std::uint32_t channel) override {
        Note("IsActive", channel);
        return active;
    }
    std::uint32_t ChannelGetLevel(std::uint32_t channel) override {
        Note("GetLevel", channel);
        return level;
    }
    std::uint32_t ChannelGetData(std::uint32_t channel, void* buffer,
                                 std::uint32_t length) override {
        // kFft1024 is a request for a spectrum and not a byte count, so it is logged by name.
        Note(length == kFft1024 ? "GetData FFT" : "GetData " + std::to_string(length), channel);
        if (!writesData)
            return 0xFFFFFFFFu;
        if (length == kFft1024) {
            auto* values = static_cast<float*>(buffer);
            for (int k = 0; k < 512; ++k)
                values[k] = static_cast<float>(k + 1);
            return 512 * sizeof(float);
        }
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        // The values run from 1 to 251 and start over, so no written byte is 0 and one left
        // unwritten stands out.
        for (std::uint32_t i = 0; i < length; ++i)
            bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
        return length;
    }

private:
    void Note(const std::string& what, std::uint32_t channel) {
        channels.push_back(channel);
        TheLog().events.push_back(what);
    }
};

class VisHostTest : public ::testing::Test {
protected:
    // The log outlives each test, so a fixture that overrides this has to call it first.
    void SetUp() override { TheLog() = Log{}; }

    quib::VisHostHooks Hooks() {
        return {[] { return kChannel; },
                [this] {
                    ++infoBarSteps;
                    TheLog().events.push_back("InfoBar");
                },
                [this] { ++activeVisChanges; }};
    }

    FakeAudio audio;
    int infoBarSteps = 0;
    int activeVisChanges = 0;
};

} // namespace vistest
