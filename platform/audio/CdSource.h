#pragma once

#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/quibaudio.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;
typedef struct cdrom_paranoia_s cdrom_paranoia_t;

namespace quibaudio {

struct CdioLibrary;

inline constexpr uint32_t kCdFramesPerSector = 588; // 2352 bytes of 44.1 kHz 16-bit stereo

// The audio tracks of the disc in `device` (a drive, or a CUE/TOC/NRG image), with
// their CD-Text; empty with `error` set when there is no drive, no disc or no audio.
std::vector<QuibCdTrack> ListCdTracks(const std::string& device, std::string& error);

// The CD drives of this machine, the first one first.
std::vector<std::string> CdDrives();

// One audio track read through libcdio-paranoia (error correction on), as
// 44.1 kHz 16-bit stereo frames from the track's first sector.
class CdSource final : public FrameSource {
public:
    static std::unique_ptr<CdSource> Open(const std::string& device, uint32_t track,
                                          std::string& error);
    ~CdSource() override;
    CdSource(const CdSource&) = delete;
    CdSource& operator=(const CdSource&) = delete;

    MediaFacts Facts() const;
    bool Next(DecodedBlock& out) override;
    void Seek(uint64_t frame) override;
    void Abort() override { abort_ = true; }

private:
    explicit CdSource(const CdioLibrary& cd)
        : cd_(cd) {}

    const CdioLibrary& cd_;
    CdIo_t* cdio_ = nullptr;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    int32_t firstSector_ = 0;
    int32_t sectors_ = 0;
    int32_t nextSector_ = 0;  // relative to the track's first
    uint32_t skipFrames_ = 0; // of the next sector read, after a seek inside it
    std::atomic<bool> abort_{false};
};

} // namespace quibaudio
