#include "app/CreditsScroll.h"

namespace quib {

const std::array<std::string_view, 10> kCreditLines = {
    "Автор и программист:", "Команда Quib",           "", "Распространитель проекта:",
    "Проект Quib",          "quib.example.org",       "", "Audio Library:",
    "FFmpeg и SDL2",        "ffmpeg.org, libsdl.org",
};

namespace {
int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}
} // namespace

int CreditLineX(int boxWidth, std::string_view line) {
    return boxWidth / 2 - kCreditCharWidth * CodePoints(line) / 2;
}

int CreditsScroll::Tick(int boxHeight) {
    const int drawnAt = --offset_;
    if (offset_ < kCreditWrapOffset)
        offset_ = boxHeight;
    return drawnAt;
}

} // namespace quib
