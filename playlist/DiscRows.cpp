/*
 * Turns an audio CD into playlist rows. ReadDiscRows settles on a drive, has the audio library
 * list its tracks into a fixed-size buffer and fills one MusicInfo per track from the CD format's
 * constants and the track's frame count. Without a drive or a track it returns early, with a
 * message and no rows.
 */
#include "playlist/DiscRows.h"

#include "platform/i18n/Tr.h"
#include "playback/StreamAddress.h"
#include "playlist/TrackText.h"

#include <array>

namespace quib {

namespace {

constexpr std::uint32_t kFramesPerSecond = 44100;
constexpr std::size_t kMaxTracks = 99;

std::string FirstDrive() {
    std::array<char, 512> name{};
    return QuibAudio_CdDrive(0, name.data(), name.size()) > 0 ? std::string(name.data())
                                                              : std::string();
}

std::string TrackTitle(const QuibCdTrack& track) {
    const std::string title = track.title;
    const std::string performer = track.performer;
    if (title.empty())
        return std::string(i18n::Tr("Дорожка")) + " " + std::to_string(track.number);
    return performer.empty() ? title : performer + " - " + title;
}

} // namespace

std::vector<std::string> CdDrives() {
    std::vector<std::string> drives;
    std::array<char, 512> name{};
    const std::uint32_t count = QuibAudio_CdDrive(0, name.data(), name.size());
    // Each call returns the number of drives again, so a drive that vanished since the count was
    // taken is skipped, as is one without a name.
    for (std::uint32_t n = 0; n < count; ++n)
        if (QuibAudio_CdDrive(n, name.data(), name.size()) > n && name[0] != '\0')
            drives.emplace_back(name.data());
    return drives;
}

DiscRows ReadDiscRows(const std::string& device, const NumberStyle& format) {
    DiscRows result;
    result.device = device.empty() ? FirstDrive() : device;
    if (result.device.empty()) {
        result.message = i18n::TrNoop("Привод компакт-дисков не найден.");
        return result;
    }
    std::vector<QuibCdTrack> tracks(kMaxTracks);
    const std::uint32_t count = QuibAudio_CdListTracks(result.device.c_str(), tracks.data(),
                                                       static_cast<std::uint32_t>(tracks.size()));
    if (count == 0) {
        result.message = i18n::TrNoop("В приводе нет аудиодиска.");
        result.detail = QuibAudio_LastError();
        return result;
    }
    // The count is capped at the buffer's size, so that resize can only shrink the list and never
    // adds blank tracks.
    tracks.resize(std::min<std::size_t>(count, tracks.size()));
    for (const QuibCdTrack& track : tracks) {
        MusicInfo r;
        r.FileName = CdAddressOf(result.device, static_cast<int>(track.number));
        r.Title = TrackTitle(track);
        // Half a second of frames is added to round to the nearest second: 110250 frames (2.5 s)
        // give 132300 / 44100 = 3.
        r.Time =
            FormatTime(static_cast<int>((track.frames + kFramesPerSecond / 2) / kFramesPerSecond));
        r.Format = "CDA";
        // 44100 frames x 2 channels x 16 bits = 1411200 bit/s.
        r.BitRate = 1411;
        r.ChannelInfo.freq = 44100;
        r.ChannelInfo.chans = 2;
        r.ChannelInfo.ctype = QUIB_CTYPE_PCM;
        r.ChannelInfo.origres = 16;
        // A frame is two 16-bit samples, hence 4 bytes; the cast comes first so that the product
        // is 64-bit.
        r.FileBytes = static_cast<std::int64_t>(track.frames) * 4;
        r.Size = FormatSize(r.FileBytes, format);
        result.rows.push_back(std::move(r));
    }
    return result;
}

} // namespace quib
