/*
 * Checks how the player's modes are written to and read from the [Main] section of an ini text,
 * starting with a file that has none of their keys.
 */
#include "app/KeptModes.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(KeptModes, ComeBackFromMainAndLeaveAFileWithoutThemAsItWas) {
    ConfigIni ini = ConfigIni::Parse("[Main]\nLeft=5\n");
    SetKeptModes(ini, KeptModes{});
    EXPECT_EQ(ini.Text(), "[Main]\nLeft=5\n") << "defaults write nothing";

    const KeptModes set{true, true, 35, true};
    SetKeptModes(ini, set);
    EXPECT_EQ(ini.Text(), "[Main]\nLeft=5\nRepeat=1\nShuffle=1\nVolume=35\nMute=1\n");
    EXPECT_EQ(ReadKeptModes(ConfigIni::Parse(ini.Text())), set);
    // The keys now exist, so defaults must overwrite them; skipped as above, Volume=35 would come
    // back on the next read.
    SetKeptModes(ini, KeptModes{});
    EXPECT_EQ(ReadKeptModes(ini), KeptModes{}) << "keys the file has are kept up to date";

    // Out-of-range volumes are clamped, 900 to 100 and -4 to 0; a flag that is not a number or is
    // empty reads as false.
    EXPECT_EQ(ReadKeptModes(ConfigIni::Parse("[Main]\nVolume=900\nRepeat=x\nMute=\n")),
              (KeptModes{false, false, 100, false}));
    EXPECT_EQ(ReadKeptModes(ConfigIni::Parse("[Main]\nVolume=-4\n")).volume, 0);
}
