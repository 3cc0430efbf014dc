#include "platform/audio/Backends.h"

#include <mutex>

namespace quibaudio {

namespace {

// A back end loaded once. Never unloaded: sources and resamplers it made may
// outlive any static destructor, and FFmpeg is not made to be unloaded.
template <typename Table> class LoadedBackend {
public:
    const Table* Get(std::string& error) {
        std::call_once(once_,
                       [this] { table_ = LoadBackendTable<Table>(Table::kFile, object_, error_); });
        if (!table_)
            error = error_;
        return table_;
    }

private:
    std::once_flag once_;
    std::unique_ptr<SharedObject> object_;
    const Table* table_ = nullptr;
    std::string error_;
};

template <typename Table> LoadedBackend<Table>& Instance() {
    static auto* loaded = new LoadedBackend<Table>();
    return *loaded;
}

} // namespace

const FfmpegTable* FfmpegBackend(std::string& error) {
    return Instance<FfmpegTable>().Get(error);
}

const ResamplerTable* ResamplerBackend(std::string& error) {
    return Instance<ResamplerTable>().Get(error);
}

std::unique_ptr<Resampler> MakeResampler(int rate, int channels, std::string& error) {
    const ResamplerTable* backend = ResamplerBackend(error);
    if (!backend)
        return nullptr;
    return std::unique_ptr<Resampler>(backend->make(rate, channels, &error));
}

} // namespace quibaudio
