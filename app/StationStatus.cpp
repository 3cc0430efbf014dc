/*
 * Turns the audio library's reports on a network stream into the info bar's line. Poll compares
 * channel, status and title serial with those of the last look, and only on a difference decodes a
 * new title and builds a line through StationLine.
 */
#include "app/StationStatus.h"

#include "platform/i18n/Tr.h"
#include "tags/TextCodec.h"

#include <array>
#include <cstdio>

namespace quib {

using i18n::Tr;

namespace {

// Returns the untranslated key; StationLine passes it through Tr.
const char* FailureText(std::uint32_t failure) {
    switch (failure) {
    case QUIB_NETFAIL_TIMEOUT:
        return i18n::TrNoop("станция не отвечает");
    case QUIB_NETFAIL_REDIRECT:
        return i18n::TrNoop("переадресация на чужой адрес отклонена");
    case QUIB_NETFAIL_PLAYLIST:
        return i18n::TrNoop("плейлист станции не ведёт к потоку");
    case QUIB_NETFAIL_FORMAT:
        return i18n::TrNoop("поток не распознан");
    case QUIB_NETFAIL_LOST:
        return i18n::TrNoop("связь со станцией потеряна");
    default:
        return i18n::TrNoop("не удаётся подключиться");
    }
}

} // namespace

std::string StationLine(std::uint32_t status, std::uint32_t failure, std::string_view title,
                        std::string_view stationName) {
    switch (status) {
    case QUIB_NET_CONNECTING:
        return Tr("Подключение…");
    case QUIB_NET_BUFFERING:
        return Tr("Буферизация…");
    case QUIB_NET_FAILED:
        return std::string(Tr("Станция недоступна: ")) + Tr(FailureText(failure));
    default:
        break;
    }
    // Other statuses show the title and name, as in "Song — Radio", or the name alone while there
    // is no title.
    if (title.empty())
        return std::string(stationName);
    return std::string(title) + " — " + std::string(stationName);
}

std::string DecodeStationTitle(std::string_view bytes) {
    // One invalid sequence sends the whole title through Windows-1251.
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

std::optional<std::string> StationStatus::Poll(QuibHandle channel, std::string_view stationName) {
    std::array<char, 512> reason{};
    const std::uint32_t status =
        channel ? QuibAudio_StreamGetStatus(channel, reason.data(), reason.size()) : 0;
    // No channel, or a stream without a station status. Storing status 0 makes a later nonzero
    // status on this channel count as a change.
    if (status == 0) {
        channel_ = channel;
        status_ = 0;
        return std::nullopt;
    }
    std::array<char, 512> title{};
    const std::uint32_t serial = QuibAudio_StreamGetTitle(channel, title.data(), title.size());
    // A different stationName alone does not produce a new line.
    if (channel == channel_ && status == status_ && serial == serial_)
        return std::nullopt;
    if (channel != channel_ || serial != serial_) {
        // Serial 0 means no title yet: the text is emptied and titleChanges_ stays as it is.
        title_ = serial ? DecodeStationTitle(title.data()) : std::string();
        if (serial)
            ++titleChanges_;
    }
    // Logs on entering the failed state only, so a later title change does not repeat the line.
    // The name is printed with its length because a string_view need not end in a null.
    if (status == QUIB_NET_FAILED && (channel != channel_ || status != status_))
        std::fprintf(stderr, "Quib: the station %.*s: %s\n", int(stationName.size()),
                     stationName.data(), reason.data());
    // Stored last, because the tests above need the previous look's values.
    channel_ = channel;
    status_ = status;
    serial_ = serial;
    return StationLine(status, QuibAudio_StreamGetFailure(channel), title_, stationName);
}

} // namespace quib
