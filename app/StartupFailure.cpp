/*
 * Turns the exception that stopped the start into a message box, a stderr line and an exit status.
 * The exception's dynamic type selects the wording, so a missing sound output must arrive as
 * NoSoundOutputError.
 */
#include "app/StartupFailure.h"

#include "platform/i18n/Tr.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>

namespace quib {

namespace {

constexpr const char* kCaption = "Quib - Media Player";
// clang-format off
constexpr const char* kWithoutSound = i18n::TrNoop("Чтобы запустить плеер без звука, задайте QUIB_AUDIO_DEVICE=0.");
// clang-format on

} // namespace

StartupFailureBox DescribeStartupFailure(const std::exception& failure) {
    if (dynamic_cast<const NoSoundOutputError*>(&failure))
        return {kCaption, std::string(i18n::Tr("Нет вывода звука")) + ": " + failure.what() +
                              "\n\n" + i18n::Tr(kWithoutSound)};
    return {kCaption,
            std::string(i18n::Tr("Плеер не может запуститься")) + ":\n\n" + failure.what()};
}

int ReportStartupFailure(const std::exception& failure,
                         const std::function<void(const StartupFailureBox&)>& showBox) {
    // Written before showBox, so the terminal has the line even while the box is still open.
    if (!dynamic_cast<const NoSoundOutputError*>(&failure))
        std::fprintf(stderr, "Quib: %s\n", failure.what());
    showBox(DescribeStartupFailure(failure));
    return 1;
}

int ReportStartupFailure(const std::exception& failure) {
    return ReportStartupFailure(failure, [](const StartupFailureBox& box) {
        // No parent window is passed, as the start may have failed before one existed.
        ui::ShowMessageBox(nullptr, box.caption, box.text, ui::MessageIcon::Error);
    });
}

} // namespace quib
