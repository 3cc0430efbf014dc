#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// The info bar's line for a station: "Подключение…" while it connects, "Буферизация…"
// until audio comes, why it failed (`failure`, QUIB_NETFAIL_*), and while it plays the
// station's title (ICY StreamTitle) beside the station's name.
std::string StationLine(std::uint32_t status, std::uint32_t failure, std::string_view title,
                        std::string_view stationName);

// A title as a station sent it: UTF-8 when it is valid UTF-8, else Windows-1251 (what
// Russian stations send when not UTF-8).
std::string DecodeStationTitle(std::string_view bytes);

// Follows the reports of the current stream for the 100 ms status tick: a look that finds
// nothing new allocates nothing.
class StationStatus {
public:
    // A new info-bar line when the status or the title of `channel` changed since the last
    // look (or the channel is another one); nothing for a stream that is not a station.
    std::optional<std::string> Poll(QuibHandle channel, std::string_view stationName);
    // The current station's latest title (decoded), "" before the first.
    const std::string& Title() const { return title_; }
    // Grows with every new title of every station.
    std::uint32_t TitleChanges() const { return titleChanges_; }

private:
    QuibHandle channel_ = 0;
    std::uint32_t status_ = 0;
    std::uint32_t serial_ = 0;
    std::string title_;
    std::uint32_t titleChanges_ = 0;
};

} // namespace quib
