/*
 * Finds CD drives, lists the audio tracks of a disc and streams one track as 16-bit stereo frames,
 * all through the function table that Cdio returns. Listing and opening share the same disc check.
 * A source acquires a disc handle, a drive and an error-correcting reader in that order, and
 * releases them in reverse. Reading goes by whole sectors: a seek sets the next sector and how
 * many frames to drop from it, and each block continues from there.
 */
#include "platform/audio/CdSource.h"

#include "platform/audio/CdioLibrary.h"

#include <algorithm>
#include <cstring>

namespace quibaudio {

namespace {

constexpr int32_t kSectorsPerBlock = 8; // about 107 ms
constexpr int kReadRetries = 20;

// The deleter carries the table because the destroy function is reached only through a loaded
// pointer. The table lives as long as the process, so the pointer cannot dangle.
struct CdioCloser {
    const CdioLibrary* cd;
    void operator()(CdIo_t* c) const { cd->destroy(c); }
};
using CdioPtr = std::unique_ptr<CdIo_t, CdioCloser>;

CdioPtr OpenDisc(const CdioLibrary& cd, const std::string& device, std::string& error) {
    if (device.empty()) {
        error = "no CD drive";
        return nullptr;
    }
    CdioPtr cdio(cd.open(device.c_str(), DRIVER_UNKNOWN), CdioCloser{&cd});
    if (!cdio) {
        error = "cannot open the CD drive " + device;
        return nullptr;
    }
    // A drive can open with no disc in it, so the disc mode and the track count are asked too. On
    // failure the smart pointer closes the handle.
    const discmode_t mode = cd.getDiscmode(cdio.get());
    if (mode == CDIO_DISC_MODE_NO_INFO || mode == CDIO_DISC_MODE_ERROR ||
        cd.getNumTracks(cdio.get()) == CDIO_INVALID_TRACK) {
        error = "no disc in " + device;
        return nullptr;
    }
    return cdio;
}

// Checks the shape of the sequences: the top bits of a lead byte give the length, and each byte
// after it must look like 10xxxxxx. 0xC3 >> 5 is 6, so two bytes; a stray 0xA9 matches no pattern,
// gives 0 and fails.
bool IsUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > bytes.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// libcdio hands CD-Text over as UTF-8 read from ISO 8859-1. Discs (and cue sheets) whose
// text is UTF-8 already come out encoded twice; their bytes are given back as they were.
std::string CdText(const char* text) {
    if (!text)
        return {};
    const std::string utf8(text);
    std::string latin1;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Two UTF-8 bytes fold back into one 8-bit character. A twice-encoded é arrives as C3
            // 83 C2 A9: the first pair gives C3 and the second A9, which together are é in UTF-8.
            latin1 += char(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return utf8; // beyond ISO 8859-1: not what libcdio makes of 8-bit text
        }
    }
    // Text encoded only once is kept: a single é (C3 A9) folds to E9, which is not valid UTF-8 on
    // its own. Plain ASCII folds to itself, so either string would do.
    return latin1 != utf8 && IsUtf8(latin1) ? latin1 : utf8;
}

void CopyText(const char* text, char* out, size_t size) {
    const std::string value = CdText(text);
    std::strncpy(out, value.c_str(), size - 1);
    // strncpy writes no terminator when the text fills the room it is given, so longer text is cut
    // and ended here.
    out[size - 1] = '\0';
}

} // namespace

std::vector<std::string> CdDrives() {
    std::vector<std::string> drives;
    std::string error;
    const CdioLibrary* cd = Cdio(error);
    if (!cd)
        return drives; // no libcdio: no drive it could read
    char** list = cd->getDevices(DRIVER_DEVICE);
    // The list ends with a null pointer, and may itself be null when no drive was found.
    for (char** d = list; d && *d; ++d)
        drives.emplace_back(*d);
    cd->freeDeviceList(list);
    return drives;
}

std::vector<QuibCdTrack> ListCdTracks(const std::string& device, std::string& error) {
    std::vector<QuibCdTrack> tracks;
    const CdioLibrary* cd = Cdio(error);
    if (!cd)
        return tracks;
    CdioPtr cdio = OpenDisc(*cd, device, error);
    if (!cdio)
        return tracks;
    const track_t first = cd->getFirstTrackNum(cdio.get());
    const track_t count = cd->getNumTracks(cdio.get());
    cdtext_t* text = cd->getCdtext(cdio.get());
    // A disc need not begin at track 1: with first 3 and count 10 this runs from 3 to 12. Skipped
    // data tracks leave gaps, as the others keep their disc numbers.
    for (track_t t = first; t < first + count; ++t) {
        if (cd->getTrackFormat(cdio.get(), t) != TRACK_FORMAT_AUDIO)
            continue;
        const lsn_t start = cd->getTrackLsn(cdio.get(), t);
        const lsn_t last = cd->getTrackLastLsn(cdio.get(), t);
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start)
            continue;
        QuibCdTrack track{};
        track.number = t;
        // Both sector numbers are inclusive, hence the + 1: sectors 0 to 74 are 75 sectors, or
        // 44100 frames, one second.
        track.frames = uint32_t(last - start + 1) * kCdFramesPerSector;
        if (text) {
            CopyText(cd->cdtextGetConst(text, CDTEXT_FIELD_TITLE, t), track.title,
                     sizeof track.title);
            CopyText(cd->cdtextGetConst(text, CDTEXT_FIELD_PERFORMER, t), track.performer,
                     sizeof track.performer);
        }
        tracks.push_back(track);
    }
    if (tracks.empty())
        error = "the disc in " + device + " has no audio tracks";
    return tracks;
}

std::unique_ptr<CdSource> CdSource::Open(const std::string& device, uint32_t track,
                                         std::string& error) {
    const CdioLibrary* cd = Cdio(error);
    if (!cd)
        return nullptr;
    CdioPtr cdio = OpenDisc(*cd, device, error);
    if (!cdio)
        return nullptr;
    const track_t first = cd->getFirstTrackNum(cdio.get());
    const track_t count = cd->getNumTracks(cdio.get());
    // The range is checked before the number is narrowed to the 8-bit track_t; otherwise 257 would
    // pass as track 1.
    if (track < first || track >= uint32_t(first + count) ||
        cd->getTrackFormat(cdio.get(), track_t(track)) != TRACK_FORMAT_AUDIO) {
        error = "no audio track " + std::to_string(track) + " on the disc in " + device;
        return nullptr;
    }
    std::unique_ptr<CdSource> source(new CdSource(*cd));
    source->firstSector_ = cd->getTrackLsn(cdio.get(), track_t(track));
    source->sectors_ =
        cd->getTrackLastLsn(cdio.get(), track_t(track)) - source->firstSector_ + 1;
    // From here the source owns the handle, so an early return below frees it, with whatever else
    // was set up, through the destructor.
    source->cdio_ = cdio.release();
    source->drive_ = cd->cddapIdentifyCdio(source->cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!source->drive_ || cd->cddapOpen(source->drive_) != 0) {
        error = "cannot read audio from " + device;
        return nullptr;
    }
    source->paranoia_ = cd->paranoiaInit(source->drive_);
    if (!source->paranoia_) {
        error = "cannot set up error correction for " + device;
        return nullptr;
    }
    // FULL includes NEVERSKIP, so the exclusive or clears that bit: the reader may then give up on
    // a bad spot instead of retrying it forever.
    cd->paranoiaModeset(source->paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    source->Seek(0);
    return source;
}

// Each layer uses the one below it, so the reader goes first and the disc handle last. Closing the
// drive leaves the handle open, so it is destroyed separately, and only once.
CdSource::~CdSource() {
    if (paranoia_)
        cd_.paranoiaFree(paranoia_);
    if (drive_)
        cd_.cddapCloseNoFreeCdio(drive_);
    if (cdio_)
        cd_.destroy(cdio_);
}

MediaFacts CdSource::Facts() const {
    MediaFacts facts;
    facts.sampleRate = 44100;
    facts.channels = 2;
    facts.lengthFrames = uint64_t(sectors_) * kCdFramesPerSector;
    facts.lengthExact = true;
    facts.fileBytes = uint64_t(sectors_) * CDIO_CD_FRAMESIZE_RAW;
    facts.codecName = "CDDA";
    facts.info.freq = 44100;
    facts.info.chans = 2;
    facts.info.ctype = QUIB_CTYPE_PCM;
    facts.info.origres = 16;
    facts.info.bitrate = 44100 * 2 * 16;
    return facts;
}

// Frame 1000 gives sector 1 with 412 frames to skip. A frame at or past the end stops at the
// sector count with no skip, so the following Next returns false. The abort flag is not cleared
// here: an aborted source stays ended.
void CdSource::Seek(uint64_t frame) {
    const uint64_t sector = std::min<uint64_t>(frame / kCdFramesPerSector, uint64_t(sectors_));
    nextSector_ = int32_t(sector);
    skipFrames_ = sector < uint64_t(sectors_) ? uint32_t(frame % kCdFramesPerSector) : 0;
    cd_.paranoiaSeek(paranoia_, firstSector_ + nextSector_, SEEK_SET);
}

bool CdSource::Next(DecodedBlock& out) {
    if (abort_ || nextSector_ >= sectors_)
        return false;
    const int32_t n = std::min(kSectorsPerBlock, sectors_ - nextSector_);
    const uint64_t firstFrame = uint64_t(nextSector_) * kCdFramesPerSector + skipFrames_;
    out.samples.clear();
    for (int32_t i = 0; i < n && !abort_; ++i) {
        const int16_t* sector = cd_.paranoiaReadLimited(paranoia_, nullptr, kReadRetries);
        if (!sector)
            return false;
        const uint32_t skip = i == 0 ? skipFrames_ : 0;
        // Counts are in samples, two per frame: a skip of 412 drops 824 of the sector's 1176 and
        // keeps 176 frames. The samples are copied at once because the reader owns the returned
        // buffer and may reuse it on its next read.
        out.samples.insert(out.samples.end(), sector + skip * 2, sector + kCdFramesPerSector * 2);
    }
    skipFrames_ = 0;
    nextSector_ += n;
    out.start = firstFrame;
    return !out.samples.empty();
}

} // namespace quibaudio
