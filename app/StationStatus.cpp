#include "app/StationStatus.h"

#include "platform/i18n/Tr.h"
#include "tags/TextCodec.h"

#include <array>

namespace quib {

using i18n::Tr;

std::string StationLine(std::uint32_t status, std::string_view reason, std::string_view title,
                        std::string_view stationName) {
    switch (status) {
    case QUIB_NET_CONNECTING:
        return Tr("Подключение…");
    case QUIB_NET_BUFFERING:
        return Tr("Буферизация…");
    case QUIB_NET_FAILED:
        return std::string(Tr("Станция недоступна: ")) + std::string(reason);
    default:
        break;
    }
    if (title.empty())
        return std::string(stationName);
    return std::string(title) + " — " + std::string(stationName);
}

std::string DecodeStationTitle(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

std::optional<std::string> TStationStatus::Poll(QuibHandle channel, std::string_view stationName) {
    std::array<char, 512> reason{};
    const std::uint32_t status =
        channel ? QuibAudio_StreamGetStatus(channel, reason.data(), reason.size()) : 0;
    if (status == 0) {
        channel_ = channel;
        status_ = 0;
        return std::nullopt;
    }
    std::array<char, 512> title{};
    const std::uint32_t serial = QuibAudio_StreamGetTitle(channel, title.data(), title.size());
    if (channel == channel_ && status == status_ && serial == serial_)
        return std::nullopt;
    if (channel != channel_ || serial != serial_) {
        title_ = serial ? DecodeStationTitle(title.data()) : std::string();
        if (serial)
            ++titleChanges_;
    }
    channel_ = channel;
    status_ = status;
    serial_ = serial;
    return StationLine(status, reason.data(), title_, stationName);
}

} // namespace quib
