/*
 * Checks that the choices survive being written to the configuration text and read back, and that
 * defaults and bad input leave that text unharmed.
 */
#include "app/ConfigChoices.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

TEST(ConfigChoicesTest, ChoicesRoundTripAndAFileWithoutThemStaysAsItWas) {
    const std::string plain = "[Main]\nLeft=5\nModeVis=2\n";
    ConfigIni ini = ConfigIni::Parse(plain);
    EXPECT_EQ(ReadChoices(ini), ConfigChoices{});
    SetChoices(ini, ConfigChoices{});
    EXPECT_EQ(ini.Text(), plain) << "defaults add no keys";

    const ConfigChoices chosen{"/home/user/Музыка", 3};
    SetChoices(ini, chosen);
    EXPECT_EQ(ReadChoices(ConfigIni::Parse(ini.Text())), chosen);

    // Back to the defaults: the keys the file has are written, so the old values go.
    SetChoices(ini, ConfigChoices{});
    EXPECT_EQ(ReadChoices(ConfigIni::Parse(ini.Text())), ConfigChoices{});
}

TEST(ConfigChoicesTest, BadValuesGiveTheDefaultsAndAFolderWithALineBreakIsNotKept) {
    const ConfigIni bad = ConfigIni::Parse("[Main]\nSleepAction=lots\n");
    EXPECT_EQ(ReadChoices(bad).sleepAction, 0);
    ConfigIni ini = ConfigIni::Parse("");
    // Written as it is, this folder name would break into lines of its own and add a [PlayList]
    // section with Width=1, so the folder is dropped and reads back empty.
    SetChoices(ini, ConfigChoices{"/tmp/a\n[PlayList]\nWidth=1", 0});
    EXPECT_EQ(ini.Text().find("Width"), std::string::npos) << ini.Text();
    EXPECT_EQ(ReadChoices(ini).lastFolder, "");
}

} // namespace
