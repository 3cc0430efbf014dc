#pragma once

// Stations for LoopbackHttpServer: a 440 Hz tone (the MPEG frames of a 2 s test file,
// repeated) sent plain or with ICY metadata.
#include "tests/platform/audio/LoopbackHttpServer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quibtest {

inline std::string ReadToneFrames() {
    std::ifstream in(QUIB_BINARY_DIR "/test-media/tone-440-2s-noxing.mp3", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > 10 && bytes.compare(0, 3, "ID3") == 0) {
        const size_t tag = 10 + ((size_t(bytes[6] & 0x7f) << 21) | (size_t(bytes[7] & 0x7f) << 14) |
                                 (size_t(bytes[8] & 0x7f) << 7) | size_t(bytes[9] & 0x7f));
        bytes.erase(0, tag);
    }
    return bytes;
}

inline const std::string& Tone() {
    static const std::string tone = ReadToneFrames();
    return tone;
}

// Sends the tone over and over until `limit` bytes or the peer goes.
inline void SendTone(LoopbackHttpServer::Connection& c, uint64_t limit = UINT64_MAX) {
    for (uint64_t sent = 0; sent < limit; sent += Tone().size())
        if (!c.Send(Tone().substr(0, size_t(std::min<uint64_t>(Tone().size(), limit - sent)))))
            return;
}

// An ICY station: metadata every `metaInt` bytes of audio; titles[i] from audio byte
// i * bytesPerTitle on (the last one stays), each block sent once when the title changes.
inline void ServeIcy(LoopbackHttpServer::Connection& c, const std::vector<std::string>& titles,
                     size_t bytesPerTitle, size_t metaInt = 4000) {
    if (!c.Send("ICY 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Loopback FM\r\n"
                "icy-metaint: " +
                std::to_string(metaInt) + "\r\n\r\n"))
        return;
    size_t sent = 0;
    size_t shown = SIZE_MAX;
    for (;;) {
        std::string audio;
        while (audio.size() < metaInt) {
            const size_t at = sent % Tone().size();
            const size_t n = std::min(metaInt - audio.size(), Tone().size() - at);
            audio += Tone().substr(at, n);
            sent += n;
        }
        const size_t title = std::min(titles.size() - 1, (sent - metaInt) / bytesPerTitle);
        std::string block(1, '\0');
        if (title != shown) {
            std::string meta = "StreamTitle='" + titles[title] + "';StreamUrl='';";
            meta.resize((meta.size() + 15) / 16 * 16, '\0');
            block = std::string(1, char(meta.size() / 16)) + meta;
            shown = title;
        }
        if (!c.Send(audio + block))
            return;
    }
}

} // namespace quibtest
