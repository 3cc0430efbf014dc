#include "app/CreditsScroll.h"

#include "platform/bytes/Utf8.h"

namespace quib {

const std::array<std::string_view, 10> kCreditLines = {
    "Автор и программист:", "Команда Quib",           "", "Распространитель проекта:",
    "Проект Quib",          "quib.example.org",       "", "Audio Library:",
    "FFmpeg и SDL2",        "ffmpeg.org, libsdl.org",
};

int CreditLineX(int boxWidth, std::string_view line) {
    return boxWidth / 2 - kCreditCharWidth * bytes::CountCodePoints(line) / 2;
}

int CreditsScroll::Tick(int boxHeight) {
    const int drawnAt = --offset_;
    if (offset_ < kCreditWrapOffset)
        offset_ = boxHeight;
    return drawnAt;
}

} // namespace quib
