#include "app/CreditsScroll.h"

#include "platform/bytes/Utf8.h"
#include "platform/i18n/Tr.h"

namespace quib {

using i18n::TrNoop;

// Literals only: the window hands each line's data() to Tr, which needs its terminator.
const std::array<std::string_view, 10> kCreditLines = {
    TrNoop("Автор и программист:"),
    TrNoop("Команда Quib"),
    "",
    TrNoop("Распространитель проекта:"),
    TrNoop("Проект Quib"),
    "quib.example.org",
    "",
    TrNoop("Аудиобиблиотека:"),
    TrNoop("FFmpeg и SDL2"),
    "ffmpeg.org, libsdl.org",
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
