/*
 * Checks that ReportStartupFailure describes an exception in a single message box, passed to the
 * callback it is given, and returns 1 as the exit status.
 */
#include "app/StartupFailure.h"
#include "skin/files/SkinFileError.h"
#include "vis/VisPluginError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quib;

TEST(StartupFailure, OneBoxNamesTheCauseAndTheWayOutAndTheStatusIsOne) {
    struct Case {
        // Held through the base class, so the function under test receives a std::exception and
        // has to find the actual type by itself at run time.
        std::shared_ptr<std::exception> failure;
        std::vector<std::string> told;
    } const cases[] = {
        {std::make_shared<NoSoundOutputError>("no audio device"),
         {"Нет вывода звука: no audio device", "QUIB_AUDIO_DEVICE=0"}},
        {std::make_shared<FileOpenError>("/opt/quib/Skins/MainSkin/PlsLBrdr_skin.bmp: missing"),
         {"Плеер не может запуститься", "PlsLBrdr_skin.bmp: missing"}},
        {std::make_shared<VisPluginError>("/opt/quib/Vis/spectrum.so: undefined symbol"),
         {"/opt/quib/Vis/spectrum.so: undefined symbol"}},
    };
    for (const Case& c : cases) {
        std::vector<StartupFailureBox> boxes;
        EXPECT_EQ(ReportStartupFailure(*c.failure,
                                       [&](const StartupFailureBox& b) { boxes.push_back(b); }),
                  1);
        // Asserted rather than expected, because the lines below read boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << c.failure->what();
        EXPECT_EQ(boxes[0].caption, "Quib - Media Player");
        for (const std::string& part : c.told)
            EXPECT_NE(boxes[0].text.find(part), std::string::npos) << boxes[0].text;
    }
}

} // namespace
